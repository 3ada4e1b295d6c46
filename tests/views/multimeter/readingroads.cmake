# The view going while the multimeter reads is driven in the real window, on the bench the
# README offers, with what the window's own tests share.
if(TARGET tst_multimeterreadingroads)
    target_compile_definitions(tst_multimeterreadingroads PRIVATE
        EXAMPLE_BENCH="${CMAKE_SOURCE_DIR}/platform/simbench/examplebench.ini")
    target_sources(tst_multimeterreadingroads PRIVATE
        "${CMAKE_SOURCE_DIR}/tests/ui/support/mainwindowchecks.cpp")
    target_include_directories(tst_multimeterreadingroads PRIVATE "${CMAKE_SOURCE_DIR}/tests/ui")
endif()
