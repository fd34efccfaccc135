# Read by CTest after every test is known: each test named in costs.txt gets its seconds as its
# COST. A name that no test has any more is passed over.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/costs.txt" ambrel_cost_lines REGEX "^[0-9]")
foreach(line IN LISTS ambrel_cost_lines)
  string(REGEX MATCH "^([0-9.]+) (.+)$" ambrel_cost_match "${line}")
  if(ambrel_cost_match)
    set_tests_properties("${CMAKE_MATCH_2}" PROPERTIES COST "${CMAKE_MATCH_1}")
  endif()
endforeach()
