# Speaks one language's commentary lines into WAV clips and writes their index.
#   cmake -DLINES=<lines file> -DLANGUAGE=<en|sp> -DOUT_DIR=<sounds folder> -DWORK_DIR=<scratch folder>
#         -DESPEAK=<espeak-ng> -DSOX=<sox> -P speak_lines.cmake
# Each clip: espeak-ng speaks the words, sox trims the silence around them, adds a short stadium
# echo and scales the peak to -2 dBFS; 16-bit mono at 22050 Hz. The index sounds/voice_<language>.index
# ("<List> <clip>" a line) is written last, so an interrupted run leaves none and is repeated.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/VoiceLines.cmake)

foreach(tool ESPEAK SOX)
  if(NOT EXISTS "${${tool}}")
    message(FATAL_ERROR "Cannot speak the commentary: \"${${tool}}\" is missing. "
                        "Install espeak-ng and sox with scripts/install-deps.sh, then build again.")
  endif()
endforeach()

read_voice_lines("${LINES}" "${LANGUAGE}" line)

set(index ${OUT_DIR}/voice_${LANGUAGE}.index)
file(REMOVE ${index})
# Clips of lines that were removed from the file must not linger.
file(GLOB stale ${OUT_DIR}/voice_${LANGUAGE}_*.wav)
if(stale)
  file(REMOVE ${stale})
endif()
file(MAKE_DIRECTORY ${OUT_DIR} ${WORK_DIR})

set(words_file ${WORK_DIR}/words.txt)
set(raw_file ${WORK_DIR}/spoken.wav)
set(entries "")
foreach(clip IN LISTS line_CLIPS)
  file(WRITE ${words_file} "${line_TEXT_${clip}}")
  # The words go through a file, so no line can be taken for an option.
  execute_process(
    COMMAND ${ESPEAK} -v ${line_VOICE} -s ${line_SPEED} -p ${line_PITCH} -z -f ${words_file} -w ${raw_file}
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "espeak-ng could not speak ${clip} (\"${line_TEXT_${clip}}\"): ${result} ${error}")
  endif()
  # -R: repeatable dither, so a build always writes the same bytes.
  execute_process(
    COMMAND ${SOX} -V1 -R ${raw_file} -b 16 -c 1 -r 22050 ${OUT_DIR}/${clip}.wav
            highpass 90
            silence 1 0.02 -45d fade t 0.005 reverse silence 1 0.05 -45d fade t 0.03 reverse
            gain -3 pad 0 0.25 reverb 20 50 50
            norm -2
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "sox could not level ${clip}: ${result} ${error}")
  endif()
  string(APPEND entries "${line_LIST_${clip}} ${clip}\n")
endforeach()

file(WRITE ${index} "${entries}")
