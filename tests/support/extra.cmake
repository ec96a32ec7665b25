#The installer tests build their zip fixtures with libzip.
target_link_libraries(test_support PRIVATE PkgConfig::LIBZIP)
