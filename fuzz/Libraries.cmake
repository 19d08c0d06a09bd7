# The libraries each fuzzer links, for the fuzz build and for the tests that replay its inputs.
# A fuzzer not named here links tirna_xml.
function(fuzz_libraries stem out)
  if(stem STREQUAL "library_fuzz")
    set(${out} tirna_startup PARENT_SCOPE)
  elseif(stem STREQUAL "path_fuzz")
    set(${out} tirna_display PARENT_SCOPE)
  elseif(stem STREQUAL "png_fuzz")
    set(${out} tirna_render PARENT_SCOPE)
  else()
    set(${out} tirna_xml PARENT_SCOPE)
  endif()
endfunction()
