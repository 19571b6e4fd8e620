# The archive tests build archives in memory with the archive writer's library.
if(TARGET oilwriter)
  target_link_libraries(unit_tests PRIVATE oilwriter)
endif()
# The archive tests also run the oilpack tool itself.
if(TARGET oilpack)
  add_dependencies(unit_tests oilpack)
endif()
