# The bench tasks run on the example bench as it ships and answer the views' file dialogs.
if(TARGET tst_benchtasks)
    target_compile_definitions(tst_benchtasks PRIVATE
        EXAMPLE_BENCH="${CMAKE_SOURCE_DIR}/platform/simbench/examplebench.ini")
    target_link_libraries(tst_benchtasks PRIVATE pralune_views_testsupport)
    # The oscilloscope's measurements come from the analysis library, loaded at run time.
    if(TARGET nianlys)
        add_dependencies(tst_benchtasks nianlys)
    endif()
endif()
