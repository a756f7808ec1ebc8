# Options every target of ours is built with; the sanitizers must cover core and tests alike.
add_library(dravochk_options INTERFACE)

if(DRAVOCHK_SANITIZE)
    # Recovering would let a finding scroll past in a passing run: stop at the first one.
    set(_dravochk_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(dravochk_options INTERFACE ${_dravochk_sanitize})
    target_link_options(dravochk_options INTERFACE ${_dravochk_sanitize})
endif()

if(DRAVOCHK_FUZZ)
    # Coverage for the fuzzer in everything of ours; the fuzz targets add libFuzzer's main.
    set(_dravochk_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(dravochk_options INTERFACE ${_dravochk_fuzz})
    target_link_options(dravochk_options INTERFACE ${_dravochk_fuzz})
endif()
