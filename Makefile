# Debian's own interpreter: it is the one that sees Debian's Python packages.
PYTHON := /usr/bin/python3
SETTINGS ?= examples
SOURCES = $(shell find src -name '*.cpp' -o -name '*.hpp')
RUN := PYTHONPATH=build/modules $(PYTHON)

.PHONY: race test bench timeline modules sanitize lint format packages clean

race: modules
	$(RUN) simulator/weekend.py --settings "$(SETTINGS)" --screens build/screens

# On all cores; then, one by one, the tests that must run alone.
test: modules
	$(RUN) -m pytest -m "not alone"
	$(RUN) -m pytest -m alone --numprocesses 0

bench: modules
	$(RUN) simulator/bench.py

# Renews the recorded copy of the weekend that the tests compare with.
timeline: modules
	$(RUN) simulator/weekend.py > tests/weekend_timeline.txt

modules: packages
	cmake --preset release >/dev/null
	cmake --build --preset release

# The interpreter is not instrumented, so the sanitizer and the libraries that it hooks are preloaded.
# What the interpreter keeps at exit is no leak.
SANITIZED := LD_PRELOAD="$$(c++ -print-file-name=libasan.so) $$(c++ -print-file-name=libstdc++.so) libcrypt.so.1" \
	ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 PYTHONMALLOC=malloc \
	PYTHONPATH=build/sanitize/modules $(PYTHON) -m pytest --capture=sys

sanitize: packages
	cmake --preset sanitize >/dev/null
	cmake --build --preset sanitize
	$(SANITIZED) -m "not alone"
	$(SANITIZED) -m alone --numprocesses 0

lint:
	@tools/install-packages clang-format clang-tidy
	cmake --preset sanitize >/dev/null
	@clang-format --dry-run --Werror $(SOURCES)
	@echo $(filter %.cpp,$(SOURCES)) | xargs -n 1 -P "$$(nproc)" \
		clang-tidy --quiet -p build/sanitize --extra-arg=-fno-caret-diagnostics

format:
	@tools/install-packages clang-format
	@clang-format -i $(SOURCES)

packages:
	@tools/install-packages

clean:
	rm -rf build
