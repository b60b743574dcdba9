# The reader: the text window, links and the return stack, the key loop, run
# as the Sovel program under the headless presenter on installations of their
# own; a driver starts it from a state no key script reaches.
add_executable(reader_driver ${CMAKE_CURRENT_SOURCE_DIR}/tests/reader_driver.cpp)
target_link_libraries(reader_driver PRIVATE sovel_reader sovel_services platform)
set_target_properties(reader_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

foreach(part window links keys)
  pc_scenario_test(reader_${part} ${CMAKE_CURRENT_SOURCE_DIR}/tests/reader_${part}.py)
endforeach()
set_property(TEST reader_links APPEND PROPERTY ENVIRONMENT "PC_READER_DRIVER=$<TARGET_FILE:reader_driver>")
