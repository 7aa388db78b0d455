# Installing the game as a desktop program: `household` and the window's `household-play` (which
# `household` hands play to, found beside it) in bin/, the content in
# share/household/, a desktop entry, icons, AppStream metainfo and a man page; and packages of
# all that (`cmake --build build --target package`: a .deb and a tarball).

file(READ ${CMAKE_SOURCE_DIR}/content/settings.json HOUSEHOLD_SETTINGS)
string(JSON HOUSEHOLD_APP_ID GET "${HOUSEHOLD_SETTINGS}" applicationIdentifier)
string(JSON HOUSEHOLD_PRODUCT_NAME GET "${HOUSEHOLD_SETTINGS}" productName)

set(HOUSEHOLD_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${HOUSEHOLD_DESKTOP_DIR}/icons)
configure_file(desktop/household.desktop.in ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.desktop
               @ONLY)
configure_file(desktop/household.metainfo.xml.in
               ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.metainfo.xml @ONLY)

# The icons are drawn by the game's own icon code, the same drawing the window shows.
set(HOUSEHOLD_ICON_SIZES 16 24 32 48 64 128 256 512)
add_executable(household_icons desktop/MakeIcons.cpp src/frontend/Icon.cpp)
target_include_directories(household_icons PRIVATE src)
target_compile_options(household_icons PRIVATE ${HOUSEHOLD_WARNINGS})
set(HOUSEHOLD_ICON_FILES ${HOUSEHOLD_DESKTOP_DIR}/icons/household.svg)
foreach(size ${HOUSEHOLD_ICON_SIZES})
    list(APPEND HOUSEHOLD_ICON_FILES ${HOUSEHOLD_DESKTOP_DIR}/icons/household-${size}.png)
endforeach()
add_custom_command(OUTPUT ${HOUSEHOLD_ICON_FILES}
                   COMMAND household_icons ${HOUSEHOLD_DESKTOP_DIR}/icons ${HOUSEHOLD_ICON_SIZES}
                   DEPENDS household_icons
                   COMMENT "Drawing the desktop icons")
add_custom_target(household_desktop_icons ALL DEPENDS ${HOUSEHOLD_ICON_FILES})

install(TARGETS household household-play RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${HOUSEHOLD_INSTALL_DATADIR})
install(FILES ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES desktop/household.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${HOUSEHOLD_DESKTOP_DIR}/icons/household.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${HOUSEHOLD_APP_ID}.svg)
foreach(size ${HOUSEHOLD_ICON_SIZES})
    install(FILES ${HOUSEHOLD_DESKTOP_DIR}/icons/household-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${HOUSEHOLD_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME household)
set(CPACK_PACKAGE_VENDOR "Household Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A household's day of chores, or a zombie shooter")
set(CPACK_PACKAGE_CONTACT "Household Games <games@household.example.com>")
set(CPACK_PACKAGE_FILE_NAME household-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageOptions.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, xdg-utils")
include(CPack)

# The desktop files as the desktop's own validators read them, and the package's listing.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
    add_test(NAME desktop.entry
             COMMAND ${DESKTOP_FILE_VALIDATE} ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    add_test(NAME desktop.metainfo
             COMMAND ${APPSTREAMCLI} validate --no-net --explain
                     ${HOUSEHOLD_DESKTOP_DIR}/${HOUSEHOLD_APP_ID}.metainfo.xml)
endif()
add_test(NAME desktop.install
         COMMAND ${CMAKE_SOURCE_DIR}/tests/desktop/install.sh ${CMAKE_BINARY_DIR}
                 ${HOUSEHOLD_APP_ID})
set_tests_properties(desktop.install PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
add_test(NAME desktop.no_display
         COMMAND ${CMAKE_SOURCE_DIR}/tests/desktop/no-display.sh $<TARGET_FILE:household>)
add_test(NAME desktop.no_window
         COMMAND ${CMAKE_SOURCE_DIR}/tests/desktop/no-window.sh $<TARGET_FILE:household>
                 ${CMAKE_SOURCE_DIR}/content)
# The headless executable loads none of the window's libraries.
add_test(NAME desktop.headless_libraries COMMAND ldd $<TARGET_FILE:household>)
set_tests_properties(desktop.headless_libraries PROPERTIES
                     FAIL_REGULAR_EXPRESSION "libSDL2|libGL|libepoxy|libX11|libasound")
