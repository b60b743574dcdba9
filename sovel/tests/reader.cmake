# The reader: the text window, links and the return stack, the key loop, run
# as the Sovel program under the headless presenter on installations of their own.
foreach(part window links keys)
  pc_scenario_test(reader_${part} ${CMAKE_CURRENT_SOURCE_DIR}/tests/reader_${part}.py)
endforeach()
