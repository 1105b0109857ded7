# Vosket: the two commands are `make run` and `make test`; `make web` and
# `make run-web` build (and serve) the browser build.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

WEB_BUILD ?= build-web
WEB_PORT ?= 8080
# Debian's emscripten needs Debian's node modules (acorn).
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: all deps build run test test-main test-asan bench soak fuzz install uninstall screenshots clean deps-web web run-web test-web bench-web

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vosket $(ARGS)

test: build test-main test-asan test-web

# CTest gives every test a process of its own; the test binary also passes
# as one process, in order and shuffled with each of TEST_SEEDS (the orders
# run side by side; a failing one's output is shown).
TEST_SEEDS ?= 1 2
TEST_LSAN = LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
# $(call whole_binary,environment)
whole_binary = n=0; pids=; \
	for order in "" $(foreach s,$(TEST_SEEDS),"--gtest_shuffle --gtest_random_seed=$(s)"); do \
		n=$$((n + 1)); echo "vosket_tests as one process, $${order:-in order}"; \
		env $(1) $(TEST_LSAN) ./tests/vosket_tests --gtest_brief=1 $$order >whole-$$n.log 2>&1 & pids="$$pids $$!"; \
	done; \
	n=0; failed=0; for pid in $$pids; do \
		n=$$((n + 1)); wait $$pid || { failed=1; cat whole-$$n.log; }; \
	done; exit $$failed

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && $(call whole_binary,)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVOSKET_SANITIZE=ON -DVOSKET_BUILD_BENCH=OFF -DVOSKET_BUILD_TOOLS=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && $(call whole_binary,ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1)

# The benchmarks, the pixels a frame of the loaded stage fills on both
# drawing paths, then ten minutes of headless play under the probe (start-up,
# peak memory, the preference store's writes a minute), all in a folder of
# the run's own; the figures are written into docs/figures.md.
bench: build
	@if [ ! -x $(BUILD)/bench/vosket_bench ]; then echo "no benchmarks built"; exit 1; fi
	@run="$$(mktemp -d)" && trap 'rm -rf "$$run"' EXIT && \
	./$(BUILD)/bench/vosket_bench --benchmark_out="$$run/bench.json" --benchmark_out_format=json && \
	./$(BUILD)/bench/vosket_fill >"$$run/fill.txt" && cat "$$run/fill.txt" && \
	mkdir "$$run/data" && \
	./$(BUILD)/bench/vosket_probe --rich --play 10:600:60 -- --headless --seconds 600 --data-dir "$$run/data" \
		--log "$$run/run.log" 2>"$$run/stderr.txt" >"$$run/probe.txt" && cat "$$run/probe.txt" && \
	python3 scripts/bench-figures.py docs/figures.md "$$run"

# A day of game clock at a 0.1 s step with play throughout; prints the
# counts every simulated hour and fails when one grows after warm-up.
SOAK_SECONDS ?= 86400
# Each run plays in a folder of its own, removed when the run passes and
# kept (its log and standard error) when it fails.
soak: build
	@run="$$(mktemp -d)" && mkdir "$$run/data" && \
	if ./$(BUILD)/bench/vosket_probe --every 3600 --flat --rich --play 10:$(SOAK_SECONDS):1800 -- --headless --dt 0.1 --seconds $(SOAK_SECONDS) --data-dir "$$run/data" --log "$$run/run.log" 2>"$$run/stderr.txt"; then \
		rm -rf "$$run"; \
	else \
		echo "soak failed; its log and standard error are kept in $$run"; exit 1; \
	fi

# The file-reader fuzzers, FUZZ_SECONDS each; fails when one finds a crash
# (the input is left in $(FUZZ_BUILD)/crashes/).
$(FUZZ_BUILD)/CMakeCache.txt: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOSKET_FUZZ=ON -DVOSKET_BUILD_TESTS=OFF -DVOSKET_BUILD_BENCH=OFF -DVOSKET_BUILD_TOOLS=OFF

fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_table fuzz_template fuzz_prefs
	@mkdir -p $(FUZZ_BUILD)/crashes
	@for h in table template prefs; do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$h; \
		echo "fuzz_$$h: $(FUZZ_SECONDS) s"; \
		./$(FUZZ_BUILD)/fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) -timeout=25 -print_final_stats=1 \
			-dict=fuzz/dict/$$h.dict -artifact_prefix=$(FUZZ_BUILD)/crashes/$$h- \
			$(FUZZ_BUILD)/corpus/$$h fuzz/corpus/$$h || exit 1; \
	done

# Installing as a desktop game: PREFIX (default /usr/local) and DESTDIR as
# usual. Uninstalling removes exactly the files an install with the same
# PREFIX puts there (worked out afresh, not from a manifest that may belong
# to another install), then the folders that leaves empty.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	@bash scripts/uninstall.sh "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# The browser build: Debian's emscripten, the libraries built once from
# Debian's sources into a cache outside the clone, the site in $(WEB_BUILD)/site.
deps-web:
	@bash scripts/install-deps.sh web

web: deps-web
	@prefix="$$(JOBS=$(JOBS) $(WEB_ENV) bash scripts/web-deps.sh | tail -n 1)" && \
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVOSKET_WEB_PREFIX="$$prefix" >/dev/null && \
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on 127.0.0.1 (WEB_PORT, or the next free port).
run-web: web
	/usr/bin/python3 scripts/web/serve.py $(WEB_BUILD)/site --port $(WEB_PORT)

# The README's screenshots, taken by the game's own headless --screenshot.
screenshots: build
	bash scripts/screenshots.sh $(BUILD)/vosket docs/screenshots

# The browser build played in Debian's chromium (puppeteer-core from npm,
# pinned by tests/web/package-lock.json; no browser is downloaded).
WEB_SITE = $(abspath $(WEB_BUILD))/site
tests/web/node_modules/.package-lock.json: tests/web/package-lock.json
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error

test-web: web tests/web/node_modules/.package-lock.json
	cd tests/web && VOSKET_SITE=$(WEB_SITE) node --test --test-concurrency=1 browser.test.js progress.test.js

# The browser build's figures, written into docs/figures.md as well: the
# loading, the loaded stage beside a video of the same fire (its frames
# drawn by the desktop game headless, encoded with ffmpeg) and Lighthouse.
bench-web: web build tests/web/node_modules/.package-lock.json
	cd tests/web && VOSKET_SITE=$(WEB_SITE) VOSKET_GAME=$(abspath $(BUILD))/vosket node bench.js

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
