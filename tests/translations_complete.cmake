# Copies every .ts file, updates the copies from the sources as update-translations
# would, and fails naming each text without a finished translation.
#   cmake -DLUPDATE=... -DCHECK=<make_catalogue> -DSOURCE_DIR=... -DWORK_DIR=...
#         -DOPTIONS=<lupdate options and source folders, |-separated>
#         -DTS_FILES=<|-separated> -P translations_complete.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" options "${OPTIONS}")
string(REPLACE "|" ";" ts_files "${TS_FILES}")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(copies "")
foreach(ts IN LISTS ts_files)
    get_filename_component(name "${ts}" NAME)
    file(COPY_FILE "${ts}" "${WORK_DIR}/${name}")
    list(APPEND copies "${WORK_DIR}/${name}")
endforeach()
execute_process(COMMAND "${LUPDATE}" ${options} -ts ${copies}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE updated
                OUTPUT_QUIET ERROR_VARIABLE lupdate_errors)
if(NOT updated EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${lupdate_errors}")
endif()
execute_process(COMMAND "${CHECK}" --check ${copies} RESULT_VARIABLE complete
                OUTPUT_VARIABLE report)
if(NOT complete EQUAL 0)
    message(FATAL_ERROR "Translations incomplete (as checked on up-to-date copies in "
                        "${WORK_DIR}):\n${report}")
endif()
message(STATUS "Every text has its translation")
