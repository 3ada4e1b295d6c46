# The tests that meet an impossible allocation take the sanitizers' defaults that let it fail
# (tests/app adds the same file to its options test, and the settings pages' folders to theirs).
foreach(_test IN ITEMS tst_storefile tst_awgfiles tst_resourcecollection)
    target_sources(${_test} PRIVATE "${CMAKE_CURRENT_LIST_DIR}/failingallocations.cpp")
endforeach()
