# Include paths keep "engine/..." out of reach of game files, but a quoted
# include is looked up next to the including file first, so a path climbing
# out of src/game ("../../engine/...") would still compile. Game files name
# their headers from the platform or the game root only.
#   cmake -DGAME_DIR=<src/game> -P GameIncludes.cmake
file(GLOB_RECURSE game_files ${GAME_DIR}/*.h ${GAME_DIR}/*.cpp)
set(offences "")
foreach(file ${game_files})
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "^(platform|game)/" OR header MATCHES "\\.\\.")
      file(RELATIVE_PATH where ${GAME_DIR} ${file})
      string(APPEND offences "\n  ${where}: #include \"${header}\"")
    endif()
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "game files may include only \"platform/...\" and \"game/...\" headers:${offences}")
endif()
