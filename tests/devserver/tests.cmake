# The stand-in server's tests talk to the built binary over loopback HTTP.
if(TARGET devserver_itests)
  target_link_libraries(devserver_itests PRIVATE PkgConfig::HTTPLIB ZLIB::ZLIB)
  add_dependencies(devserver_itests devserver)
endif()
