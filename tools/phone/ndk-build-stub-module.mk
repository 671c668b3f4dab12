# BUILD_SHARED_LIBRARY (and the other module kinds) of ndk-build-stub.mk: prints the module.
$(foreach f,$(MODULE_FIELDS),$(info $(f)|$(LOCAL_MODULE)|$(strip $($(f)))))
