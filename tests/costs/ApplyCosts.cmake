# Read by CTest after every test is known: each test named in costs.txt gets its seconds as its
# COST. A name that no test has any more is passed over.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/costs.txt" ambrel_cost_lines REGEX "^[0-9]")
foreach(line IN LISTS ambrel_cost_lines)
  string(REGEX MATCH "^([0-9.]+) (.+)$" ambrel_cost_match "${line}")
  if(ambrel_cost_match)
    set_tests_properties("${CMAKE_MATCH_2}" PROPERTIES COST "${CMAKE_MATCH_1}")
  endif()
endforeach()

# The tests whose work is mostly the test server's own, in bulk (a million rows, a start stopped at
# each of its steps, an index filled for 100,000 items): one at a time, beside every other test,
# since side by side on two cores each took the other's server time and ran past a minute.
set(ambrel_bulk_tests
    "TwoDesksRoadTest.TwoDesksSaveImportAndBookWhileTheIndexFillsAndIsKept"
    "Backends/RecordWriteTest.ANewItemAfterAMillionNumberedItems/MySql  # GetParam() = MySql"
    "Backends/EarlierDatabasesTest.AStartStoppedBeforeAnyOfItsStepsIsFinishedByTheNext/MySql  # GetParam() = MySql")
# Here a test's resource groups are added to those it has (its lane or desktop).
foreach(name IN LISTS ambrel_bulk_tests)
  set_tests_properties("${name}" PROPERTIES RESOURCE_GROUPS "bulk:1")
endforeach()
