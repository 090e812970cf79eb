# pellorin_logic(<name> LINKS <targets...>)
#   Builds src/<name>/*.cpp into the library pellorin_<name>. Logic never links Qt6::Widgets.
# pellorin_ui(<name> LINKS <targets...>)
#   Builds src/<name>/ui/*.cpp into pellorin_<name>_ui, which may use widgets.
function(pellorin_logic name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/*/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/ui/")
  add_library(pellorin_${name} STATIC ${_src})
  target_include_directories(pellorin_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(pellorin_${name} PUBLIC ${ARG_LINKS})
  foreach(lib IN LISTS ARG_LINKS)
    if(lib STREQUAL "Qt6::Widgets")
      message(FATAL_ERROR "pellorin_${name}: logic must not link Qt6::Widgets")
    endif()
  endforeach()
endfunction()

function(pellorin_ui name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
                                   ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  add_library(pellorin_${name}_ui STATIC ${_src})
  target_include_directories(pellorin_${name}_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(pellorin_${name}_ui PUBLIC pellorin_${name} Qt6::Widgets ${ARG_LINKS})
endfunction()

# pellorin_test(<name> SOURCES_DIR <dir> LINKS <targets...>)
#   One GoogleTest executable per tests/ folder; every test runs offscreen.
function(pellorin_test name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE pellorin_test_support ${ARG_LINKS} GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    PELLORIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}" PELLORIN_PROGRAM_DIR="${PELLORIN_PROGRAM_DIR}"
    PELLORIN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=*.debug=false" TIMEOUT 300)
endfunction()
