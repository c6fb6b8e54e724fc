# Evaluates the bundled bench in JavaScriptCore through its GObject binding and prints its figures as JSON.
import json
import sys

import gi

gi.require_version("JavaScriptCore", "4.1")
from gi.repository import JavaScriptCore  # noqa: E402

bundle, n, reps = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
context = JavaScriptCore.Context()
with open(bundle, encoding="utf-8") as source:
    context.evaluate(source.read(), -1)
failure = context.get_exception()
if failure is not None:
    sys.exit(failure.to_string())
result = context.evaluate(f"JSON.stringify(DerivedBench.bench({n}, {reps}))", -1)
failure = context.get_exception()
if failure is not None:
    sys.exit(failure.report() if hasattr(failure, "report") else failure.to_string())
print(json.dumps(json.loads(result.to_string())))
