# Per package kind: the .deb installs under /usr, the tarball unpacks to a folder that plays
# where it lies (bin/household finds share/household beside it).
if(CPACK_GENERATOR STREQUAL "TGZ")
    set(CPACK_PACKAGING_INSTALL_PREFIX "")
endif()
