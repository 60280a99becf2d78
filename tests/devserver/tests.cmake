# The stand-in server's tests talk to the built binary over loopback HTTP; its unit tests link the
# server's library.
if(TARGET devserver_itests)
  target_link_libraries(devserver_itests PRIVATE PkgConfig::HTTPLIB ZLIB::ZLIB)
  add_dependencies(devserver_itests devserver)
endif()
if(TARGET devserver_tests AND TARGET devserver_core)
  target_link_libraries(devserver_tests PRIVATE devserver_core)
endif()
