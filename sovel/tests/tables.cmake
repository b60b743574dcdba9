# Labelled tables and the song player, run through a driver of their own
# under the headless presenter.
add_executable(tables_driver ${CMAKE_CURRENT_SOURCE_DIR}/tests/tables_driver.cpp)
target_link_libraries(tables_driver PRIVATE sovel_reader sovel_services platform)
set_target_properties(tables_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

foreach(part tables song)
  pc_scenario_test(sovel_${part} ${CMAKE_CURRENT_SOURCE_DIR}/tests/${part}_test.py)
  set_property(TEST sovel_${part} APPEND PROPERTY ENVIRONMENT "TABLES_DRIVER=$<TARGET_FILE:tables_driver>")
endforeach()
