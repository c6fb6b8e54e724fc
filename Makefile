# Orvanet: `make run` builds everything and starts the local service and the desktop app; `make test` runs every test;
# `make install` (PREFIX, DESTDIR) installs the desktop app, `make uninstall` removes it, `make package` builds its .deb.
SHELL := /bin/bash
BUILD := build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
DESTDIR ?=
# The build's own sub-makes need not announce every folder they enter.
MAKEFLAGS += --no-print-directory
# The Node that install-deps fetches where the machine's own is too old comes first for every target.
export PATH := $(CURDIR)/$(BUILD)/node/bin:$(PATH)

.PHONY: all deps build web desktop run test test-unit test-web test-desktop test-e2e bench fuzz format install uninstall package clean

all: build

deps:
	@scripts/install-deps

web: deps
	npx vite build web --logLevel warn

desktop: web
	cmake -S desktop -B $(BUILD)/desktop -DORVANET_OUTPUT_DIR=$(CURDIR)/$(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	cmake --build $(BUILD)/desktop -j$(JOBS)

# Builds everything without running it; the program is left at build/orvanet.
build: desktop

run: build
	scripts/run

test: build
	scripts/test

bench: build
	scripts/bench

fuzz: web
	scripts/fuzz

# Formats the TypeScript and the C++ in place; make test checks that nothing is left to format.
format: deps
	scripts/format

# Installs what `make build` built (run as the person, not as root); it builds nothing itself.
install:
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install

uninstall:
	PREFIX="$(PREFIX)" DESTDIR="$(DESTDIR)" scripts/install --uninstall

package: build
	scripts/package

clean:
	rm -rf $(BUILD) web/dist
