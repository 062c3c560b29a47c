# Two commands do all the set-up on a fresh Debian machine:
#   make test      installs what is missing, builds with the sanitizers and runs every test
#   make run       installs what is missing, builds and starts the program
# and one more runs every test on the build that users run (optimised, no sanitizers):
#   make test-rel
BUILD      ?= build
BUILD_RUN  ?= build-run
BUILD_REL  ?= build-rel
JOBS       ?= $(shell nproc)

.PHONY: deps test test-rel run clean

deps:
	bash scripts/deps.sh

test: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAM_SANITIZE=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-rel: deps
	cmake -S . -B $(BUILD_REL) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAM_SANITIZE=OFF
	cmake --build $(BUILD_REL) -j $(JOBS)
	cd $(BUILD_REL) && ctest --output-on-failure -j $(JOBS)

# A release build without the tests, started as a desktop launcher starts it: the program finds the
# desktop's sound server (a JACK server, else PipeWire through its JACK library) by itself.
run: deps
	cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAM_SANITIZE=OFF -DTAM_TESTS=OFF -DTAM_BENCH=OFF
	cmake --build $(BUILD_RUN) -j $(JOBS) --target tambrel
	$(BUILD_RUN)/app/tambrel

clean:
	rm -rf $(BUILD) $(BUILD_RUN) $(BUILD_REL)
