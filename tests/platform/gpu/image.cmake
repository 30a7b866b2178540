# Picture decoders: hand-made files of each form, bad and oversized files,
# truncation and damage sweeps, and textures made from pictures (null device).
rqx_test(image_decode_tests LABEL unit
  SOURCES image_decode_test.cpp image_sweep_test.cpp
  LIBS platform_gpu)
