# The game installed into a temporary prefix, its desktop entry and metainfo validated, and the
# installed program started from its entry under Xvfb.
add_test(NAME e2e_install
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/install_e2e.sh ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND}
    $<TARGET_FILE:config_dump>)
set_tests_properties(e2e_install PROPERTIES TIMEOUT 300)
