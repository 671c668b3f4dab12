# CLEAR_VARS of ndk-build-stub.mk: every LOCAL_ variable but LOCAL_PATH is emptied.
$(foreach v,$(filter-out LOCAL_PATH,$(filter LOCAL_%,$(.VARIABLES))),$(eval $(v) :=))
