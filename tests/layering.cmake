# Fails when an include runs against the layers: each folder may include only from
# itself and the folders below it, and the Qt-free ones include no Qt header.
#   cmake -DSOURCE_DIR=<checkout> -P tests/layering.cmake
cmake_minimum_required(VERSION 3.25)
# "sweepkin/" is the generated version header (cmake/version.h.in), below the engine:
# whatever stands on the engine may include it.
set(layers engine config runner flow pages winpages app)
set(allowed_engine sweepkin engine)
set(allowed_config sweepkin engine config)
set(allowed_runner sweepkin engine config runner)
set(allowed_flow flow)
set(allowed_pages sweepkin engine config flow pages)
# The Win32 pages stand where the Qt pages do, and never on them.
set(allowed_winpages sweepkin engine config flow winpages)
set(allowed_app sweepkin engine config flow pages winpages app)
set(qt_free engine config runner flow winpages)

set(faults "")
foreach(layer IN LISTS layers)
    file(GLOB sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(source IN LISTS sources)
        get_filename_component(name "${source}" NAME)
        file(STRINGS "${source}" includes REGEX "^#include ")
        foreach(line IN LISTS includes)
            if(line MATCHES "^#include \"([a-z_]+)/")
                set(target "${CMAKE_MATCH_1}")
                if(NOT target IN_LIST allowed_${layer})
                    list(APPEND faults "${layer}/${name}: ${line}")
                endif()
            elseif(line MATCHES "^#include <Q" AND layer IN_LIST qt_free
                   AND NOT name MATCHES "^qt_")
                list(APPEND faults "${layer}/${name} is Qt-free: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Every include runs down the layers")
