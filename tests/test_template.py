"""The model of the entry script is written for the simulator's Python 3.3.

Today's parser, told to read an old version, misses some of what 3.3 refused, so that is looked for here
besides. Methods of values are not checked: 3.3's str, list and dict lack some that later versions have.
"""

import ast
import importlib.util
import io
import os
import tokenize
from pathlib import Path

import pytest

TEMPLATE = [Path(__file__).parent.parent / "simulator" / name for name in ("app_entry.py", "context.py")]

# What the template may take from the standard library. Add a name only if Python 3.3's library has it.
LIBRARY = {"importlib.import_module", "os.path.abspath", "os.path.dirname", "os.path.isdir", "os.path.join"}
# Built-in names that came after 3.3, and syntax that 3.3 lacks.
NEWER_BUILTINS = {"RecursionError", "StopAsyncIteration", "ModuleNotFoundError", "breakpoint", "aiter", "anext",
                  "EncodingWarning", "ExceptionGroup", "BaseExceptionGroup", "PythonFinalizationError"}
NEWER_NODES = {ast.JoinedStr: "an f-string", ast.AnnAssign: "a variable annotation", ast.Await: "await",
               ast.AsyncFunctionDef: "async", ast.AsyncFor: "async", ast.AsyncWith: "async",
               ast.NamedExpr: "an assignment expression"}
LAYOUT = (tokenize.NL, tokenize.NEWLINE, tokenize.COMMENT, tokenize.INDENT, tokenize.DEDENT)


def faults(source):
    """What Python 3.3 would refuse in a source text, or lack to run it, as "line 3: an f-string"."""
    try:
        tree = ast.parse(source, feature_version=(3, 4))  # the oldest that the parser knows; 3.4 added no syntax
    except SyntaxError as error:
        return [f"line {error.lineno}: {error.msg}"]
    found = syntax_faults(tree) + library_faults(tree)
    return [f"line {node.lineno}: {what}" for node, what in found] + token_faults(source)


def syntax_faults(tree):
    found, call_arguments = [], set()
    for node in ast.walk(tree):
        if type(node) in NEWER_NODES:
            found.append((node, NEWER_NODES[type(node)]))
        elif isinstance(node, (ast.BinOp, ast.AugAssign)) and isinstance(node.op, ast.MatMult):
            found.append((node, "the @ operator"))
        elif isinstance(node, ast.Call):
            # One *args, last of the positional arguments; one **kwargs, last of the keywords.
            stars = [isinstance(argument, ast.Starred) for argument in node.args]
            if any(stars[:-1]) or any(keyword.arg is None for keyword in node.keywords[:-1]):
                found.append((node, "unpacking in a call"))
            call_arguments.update(map(id, node.args))
        elif isinstance(node, ast.Dict) and None in node.keys:
            found.append((node, "unpacking in a dict"))
        elif isinstance(node, (ast.FunctionDef, ast.ClassDef)):
            found.extend((decorator, "a decorator of any expression") for decorator in node.decorator_list
                         if not dotted_name(decorator.func if isinstance(decorator, ast.Call) else decorator))
    found.extend((node, "unpacking in a display") for node in ast.walk(tree) if isinstance(node, ast.Starred)
                 and isinstance(node.ctx, ast.Load) and id(node) not in call_arguments)
    return found


def library_faults(tree):
    nodes = list(ast.walk(tree))
    modules = {alias.asname or alias.name for node in nodes if isinstance(node, ast.Import) for alias in node.names}
    inner = {id(node.value) for node in nodes if isinstance(node, ast.Attribute)}
    found = []
    for node in nodes:
        if isinstance(node, ast.Import):
            found.extend((node, alias.name) for alias in node.names
                         if not any(name.startswith(alias.name + ".") for name in LIBRARY))
        elif isinstance(node, ast.ImportFrom):
            found.extend((node, f"{node.module}.{alias.name}") for alias in node.names
                         if f"{node.module}.{alias.name}" not in LIBRARY)
        elif isinstance(node, ast.Attribute) and id(node) not in inner:
            name = dotted_name(node)
            if name and name.split(".")[0] in modules and name not in LIBRARY:
                found.append((node, name))
        elif isinstance(node, ast.Name) and node.id in NEWER_BUILTINS:
            found.append((node, node.id))
    return found


def dotted_name(node):
    """"os.path.dirname" for that expression; None for one that is not a dotted name."""
    if isinstance(node, ast.Name):
        return node.id
    inner = dotted_name(node.value) if isinstance(node, ast.Attribute) else None
    return inner and f"{inner}.{node.attr}"


def token_faults(source):
    """Underscores in numbers, and a comma after *args or **kwargs of a call or a definition."""
    found, groups, before = [], [], None
    for token in tokenize.generate_tokens(io.StringIO(source).readline):
        if token.type in LAYOUT:
            continue
        if token.type == tokenize.NUMBER and "_" in token.string:
            found.append(f"line {token.start[0]}: an underscore in a number")
        elif token.type == tokenize.OP and token.string in "([{":
            follows_name = before is not None and (before.type == tokenize.NAME or before.string in ")]")
            groups.append({"arguments": token.string == "(" and follows_name, "unpacks": False})
        elif token.string in ("*", "**") and groups and before.string in ("(", ","):
            groups[-1]["unpacks"] = True
        elif token.type == tokenize.OP and token.string in ")]}" and groups:
            group = groups.pop()
            if group["arguments"] and group["unpacks"] and before.string == ",":
                found.append(f"line {token.start[0]}: a comma after *args or **kwargs")
        before = token
    return found


@pytest.mark.parametrize("path", TEMPLATE, ids=lambda path: path.name)
def test_the_template_is_python_3_3(path):
    assert faults(path.read_text()) == []


@pytest.mark.parametrize("source", [
    'x = f"{a}"', "f(*a, *b)", "f(*a, b)", "f(**a, **b)", "x = [*a, 1]", "def f():\n    return 1, *a", "x = {**a}",
    "f(a, *b,)", "def f(a, **b,): pass", "x = 1_000", "x: int = 1", "async def f(): pass", "x = a @ b",
    "if (x := 1): pass", "def f(a, /): pass", "@a[0]\ndef f(): pass",
    "import pathlib", "from os import scandir", "import os\nos.makedirs('x')", "breakpoint()",
])
def test_what_3_3_lacks_is_found(source):
    assert faults(source)


def test_what_3_3_has_passes():
    assert faults("f(a, *b, k=1, **c)\nf(a,)\n(a, *b) = c\ndef f(a, *b, c=1, **d): pass\n@a.b(1)\ndef g(): pass") == []


@pytest.mark.parametrize("copied_to, objects_path", [("", ""), ("", "objects"), ("simulator", "")],
                         ids=["beside the pictures", "beside their objects folder", "in the stand-in"])
def test_the_context_finds_the_pictures(tmp_path, copied_to, objects_path):
    """A host that keeps the pictures in a folder of their own changes only the line that names it."""
    app = tmp_path / "app"
    pictures = app / objects_path / "images"
    pictures.mkdir(parents=True)
    (app / copied_to).mkdir(exist_ok=True)
    source = TEMPLATE[1].read_text().replace('\nOBJECTS_PATH = ""\n', f'\nOBJECTS_PATH = "{objects_path}"\n')
    (app / copied_to / "context.py").write_text(source)
    spec = importlib.util.spec_from_file_location("copied_context", app / copied_to / "context.py")
    context = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(context)
    assert Path(context.APP_PATH, context.OBJECTS_PATH, "images") == pictures
