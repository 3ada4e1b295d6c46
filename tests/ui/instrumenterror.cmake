# An instrument in error is driven on the bench the README offers, whose drivers can be made to
# fail; the demonstration road never reports a failure.
if(TARGET tst_instrumenterror)
    target_compile_definitions(tst_instrumenterror PRIVATE
        EXAMPLE_BENCH="${CMAKE_SOURCE_DIR}/platform/simbench/examplebench.ini")
    # A person's steps are the bench tasks' own.
    target_sources(tst_instrumenterror PRIVATE benchtasks/benchsteps.cpp)
    target_link_libraries(tst_instrumenterror PRIVATE pralune_views_testsupport)
endif()
