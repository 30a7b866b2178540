# Particle systems: the psys file (hand-assembled bytes, cut-short files and
# huge counts, the resource kind, the writer), the particle system seeded on
# the CPU-only device, the sample game's particle systems; a burst drawn by
# OpenGL.
set(rqx_particle_test_libs engine_graphics engine_render engine_render_shader engine_resources engine_math engine_app platform_gpu)
rqx_test(particle_file_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_file_test.cpp ${CMAKE_CURRENT_LIST_DIR}/model_alloc_probe.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/ParticleWriter.cpp
  LIBS ${rqx_particle_test_libs})

rqx_test(particle_system_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_system_test.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_particle_test_libs})

# The sample game's generator for particle systems, compiled in.
rqx_test(particle_sample_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_sample_test.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/GenParticles.cpp
    ${PROJECT_SOURCE_DIR}/tools/contentgen/ParticleWriter.cpp ${PROJECT_SOURCE_DIR}/tools/contentgen/ModelWriter.cpp
  LIBS ${rqx_particle_test_libs})

rqx_test(particle_gl_tests LABEL gl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/particle_gl_test.cpp
  LIBS ${rqx_particle_test_libs}
  ENV SDL_VIDEODRIVER=offscreen)
