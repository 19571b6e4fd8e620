# The archive tests build archives in memory with the archive writer's library, and also run
# the oilpack tool itself.
target_link_libraries(unit_tests PRIVATE oilwriter)
add_dependencies(unit_tests oilpack)
