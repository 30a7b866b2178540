# Models: the model file (hand-assembled bytes, cut-short and corrupt files,
# the resource kind, the model writer), model instances with their material
# controllers on the CPU-only device, picking, the sample game's models; a
# textured model drawn by OpenGL.
set(rqx_model_test_libs engine_graphics engine_render engine_render_shader engine_resources engine_app platform_gpu)
rqx_test(model_file_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_file_test.cpp ${CMAKE_CURRENT_LIST_DIR}/model_alloc_probe.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_model_test_libs})

rqx_test(model_instance_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_instance_test.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_model_test_libs})

rqx_test(model_picking_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_picking_test.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_model_test_libs})

rqx_test(model_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_gl_test.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_model_test_libs}
  ENV SDL_VIDEODRIVER=offscreen)

# The sample game's generators for effects and models, compiled in.
rqx_test(model_sample_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_sample_test.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/GenModels.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/GenEffects.cpp
  LIBS ${rqx_model_test_libs})
