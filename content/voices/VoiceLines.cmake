# Reads a commentary lines file (format described at the top of en.txt). Shared by the build, which
# needs the clip names as outputs, and by speak_lines.cmake, which speaks them.
#
# read_voice_lines(<file> <language> <prefix>) sets, in the caller's scope:
#   <prefix>_VOICE, <prefix>_SPEED, <prefix>_PITCH  the espeak-ng settings
#   <prefix>_CLIPS                                  clip names voice_<language>_<List>_<n>, in file order
#   <prefix>_LIST_<clip>, <prefix>_TEXT_<clip>      the list and the words of each clip
# A malformed file stops with its name and line number.
function(read_voice_lines file language prefix)
  file(READ "${file}" content)
  # CMake lists split on ';' and group on brackets, so those would silently mangle a line.
  if(content MATCHES "[][;\\\\]")
    message(FATAL_ERROR "${file}: the characters ; [ ] and \\ cannot be used in commentary lines")
  endif()
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")

  set(number 0)
  set(clips "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "^([a-z]+)[ \t]*=[ \t]*(.+)$")
      set(name ${CMAKE_MATCH_1})
      set(value ${CMAKE_MATCH_2})
      if(name STREQUAL "voice" AND value MATCHES "^[A-Za-z0-9_+-]+$")
        set(voice ${value})
      elseif(name STREQUAL "speed" AND value MATCHES "^[0-9]+$" AND value GREATER_EQUAL 80
             AND value LESS_EQUAL 450)
        set(speed ${value})
      elseif(name STREQUAL "pitch" AND value MATCHES "^[0-9]+$" AND value LESS_EQUAL 99)
        set(pitch ${value})
      else()
        message(FATAL_ERROR "${file}:${number}: unknown setting or bad value \"${line}\" "
                            "(voice is an espeak-ng voice name, speed 80..450, pitch 0..99)")
      endif()
    elseif(line MATCHES "^([A-Za-z]+):[ \t]*(.+)$")
      set(list_name ${CMAKE_MATCH_1})
      set(words ${CMAKE_MATCH_2})
      if(NOT DEFINED count_${list_name})
        set(count_${list_name} 0)
      endif()
      math(EXPR count_${list_name} "${count_${list_name}} + 1")
      set(clip voice_${language}_${list_name}_${count_${list_name}})
      list(APPEND clips ${clip})
      set(${prefix}_LIST_${clip} ${list_name} PARENT_SCOPE)
      set(${prefix}_TEXT_${clip} "${words}" PARENT_SCOPE)
    else()
      message(FATAL_ERROR "${file}:${number}: expected \"List: words\" or \"setting = value\", "
                          "not \"${line}\"")
    endif()
  endforeach()

  foreach(setting voice speed pitch)
    if(NOT DEFINED ${setting})
      message(FATAL_ERROR "${file}: the setting \"${setting}\" is missing")
    endif()
  endforeach()
  if(NOT clips)
    message(FATAL_ERROR "${file}: no commentary lines")
  endif()
  set(${prefix}_VOICE ${voice} PARENT_SCOPE)
  set(${prefix}_SPEED ${speed} PARENT_SCOPE)
  set(${prefix}_PITCH ${pitch} PARENT_SCOPE)
  set(${prefix}_CLIPS ${clips} PARENT_SCOPE)
endfunction()
