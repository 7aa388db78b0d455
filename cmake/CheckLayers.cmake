# Fails when an include points the wrong way between the layers:
#   game folders  may include only src/platform and their own game folders, never src/engine
#                 (by "engine/..." or by a relative path) and never the libraries the engine
#                 wraps (SDL, OpenGL, Bullet, Box2D, SQLite, JSON), nor the content reader's side
#                 of the registry (src/platform/detail): they read content through their
#                 registrations alone
#   src/kit       (the shooter kit, itself a game folder) never includes the other game folders:
#                 it reaches the game only by registered names
#   src/platform  never includes src/engine or game code
#   src/engine    never includes game code
#   the window (src/frontend) is seen by none of them, nor by the headless command line
#                 (src/app) and the player's settings and keys (src/player): only household-play
#                 (src/play) links it
# Run as: cmake -DSOURCE_DIR=<folder holding src/> -P CheckLayers.cmake

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<folder holding src/>")
endif()

set(folders_above_kit gameplay hud characters tasks dialogue world menus services)
set(game_folders ${folders_above_kit} kit)
string(JOIN "|" game_alternatives ${game_folders})
string(JOIN "|" above_kit_alternatives ${folders_above_kit})
set(engine_include "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?engine/")
# A game folder named from src/ or by a relative path; "engine/services/" is the engine's own.
set(game_include "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${game_alternatives})/")
set(above_kit_include "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*(${above_kit_alternatives})/")
set(detail_include "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?platform/detail/")
set(frontend_include "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?frontend/")
set(library_include
    "^[ \t]*#[ \t]*include[ \t]*[\"<](SDL|GL/|epoxy/|bullet/|Bullet|bt[A-Z]|box2d/|sqlite3|nlohmann/)")

set(faults "")
function(check_folder folder pattern what)
    file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.h" "${SOURCE_DIR}/src/${folder}/*.cpp")
    foreach(file ${files})
        file(STRINGS "${file}" lines REGEX "${pattern}")
        foreach(line ${lines})
            file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
            string(STRIP "${line}" line)
            list(APPEND faults "${shown}: ${line} (${what})")
        endforeach()
    endforeach()
    set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(folder ${game_folders})
    check_folder(${folder} "${engine_include}" "game code sees only src/platform")
    check_folder(${folder} "${library_include}" "game code reaches libraries through the platform")
    check_folder(${folder} "${frontend_include}" "game code never sees the window")
    check_folder(${folder} "${detail_include}" "game code reads content only through its registrations")
endforeach()
check_folder(kit "${above_kit_include}" "the kit sees only src/platform and itself")
check_folder(platform "${engine_include}" "the platform never includes the engine")
check_folder(platform "${game_include}" "the platform never includes game code")
check_folder(engine "${game_include}" "the engine never includes game code")
check_folder(platform "${frontend_include}" "the platform never includes the window")
check_folder(engine "${frontend_include}" "the engine never includes the window")
check_folder(app "${frontend_include}" "the headless command line never includes the window")
check_folder(player "${frontend_include}" "the player's settings never include the window")

if(faults)
    list(LENGTH faults count)
    string(JOIN "\n  " listed ${faults})
    message(FATAL_ERROR "${count} include(s) point the wrong way:\n  ${listed}")
endif()
message(STATUS "includes point one way")
