#The installer tests build their zip fixtures with libzip.
target_link_libraries(test_support PRIVATE PkgConfig::LIBZIP)
# The minisign tests sign trusted comments longer than the tool writes.
target_link_libraries(test_support PRIVATE PkgConfig::SODIUM)
