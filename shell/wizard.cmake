# The wizard's half of the shell. sweepkin_flow is the page flow, ConfirmExit and
# the message-box interface, free of Qt so that tests drive it with plain doubles;
# sweepkin_shell_qt holds their Qt implementations (QMessageBox, the posted exit);
# the executable adds the program entry and takes its pages from sweepkin_pages
# (pages/).
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Test)

add_library(sweepkin_flow STATIC
    ${CMAKE_CURRENT_LIST_DIR}/page_flow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/confirm_exit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display_check.cpp)
target_include_directories(sweepkin_flow PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(sweepkin_shell_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_platform.cpp)
target_link_libraries(sweepkin_shell_qt PUBLIC sweepkin_flow Qt6::Widgets)

add_executable(sweepkin ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(sweepkin PRIVATE sweepkin_pages sweepkin_shell_qt sweepkin_flow
                      sweepkin_config Qt6::Widgets)
set_target_properties(sweepkin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
install(TARGETS sweepkin RUNTIME DESTINATION bin)
