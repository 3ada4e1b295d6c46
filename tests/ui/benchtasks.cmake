# The bench tasks answer the views' file dialogs through the views' modal seam, and read the
# oscilloscope's measurements, which come from the analysis library loaded at run time.
if(TARGET tst_benchtasks)
    target_link_libraries(tst_benchtasks PRIVATE pralune_views_testsupport)
    if(TARGET nianlys)
        add_dependencies(tst_benchtasks nianlys)
    endif()
endif()
