# The service units, driven case by case under the headless presenter.
add_executable(services_driver tests/services_driver.cpp)
target_link_libraries(services_driver PRIVATE sovel_services platform)
set_target_properties(services_driver PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

foreach(part numbers keys screen sounds)
  pc_scenario_test(services_${part} ${CMAKE_CURRENT_SOURCE_DIR}/tests/services_${part}_test.py)
  set_property(TEST services_${part} APPEND PROPERTY ENVIRONMENT "SERVICES_DRIVER=$<TARGET_FILE:services_driver>")
endforeach()
