#!/usr/bin/env python3
"""The widget classes of libsevlitwidgets hold their state behind a private pointer.

Reads what abidw wrote of the library (with the installed headers as the public ones, so that a
type that only the library's sources define is a declaration there) and checks SurfaceControl and
every class of the sevlit namespace derived from it: each data member of its own is a pointer
(raw or std::unique_ptr) to a class that the installed headers do not define, or of a type with
no data at all (the object count). A field of any other type would fix a part of the state in
the class's size and layout.

    private_state.py ABIDW_XML
"""

import re
import sys
import xml.etree.ElementTree as ET

BASE = "sevlit::SurfaceControl"


def read(path):
    # id -> (element, qualified name); a class that abidw writes again in another unit (to add
    # member functions) keeps the element with its data members.
    types = {}
    defined = set()  # qualified names of the classes that the public headers define

    def walk(node, scope):
        for child in node:
            if child.tag == "namespace-decl":
                walk(child, scope + [child.get("name")])
                continue
            name = child.get("name")
            qualified = "::".join(scope + [name]) if name else None
            known = types.get(child.get("id"))
            if child.get("id") and (
                known is None
                or len(child.findall("data-member")) > len(known[0].findall("data-member"))
                or (not known[0].findall("base-class") and child.findall("base-class"))
            ):
                types[child.get("id")] = (child, qualified)
            if child.tag in ("class-decl", "union-decl"):
                if child.get("is-declaration-only") != "yes":
                    defined.add(qualified)
                for member in child.findall("member-type"):
                    walk(member, scope + [name])
            elif child.tag != "member-type":
                walk(child, scope)

    walk(ET.parse(path).getroot(), [])
    return types, defined


def resolve(types, type_id):
    """The element behind typedefs and qualifiers, and its qualified name."""
    element, name = types.get(type_id, (None, None))
    while element is not None and element.tag in ("qualified-type-def", "typedef-decl"):
        element, name = types.get(element.get("type-id"), (None, None))
    return element, name


def pointee(types, type_id):
    """The class that a member of this type points to, or None."""
    element, name = resolve(types, type_id)
    if element is None:
        return None
    if element.tag == "pointer-type-def":
        return resolve(types, element.get("type-id"))[1]
    match = re.fullmatch(r"std::unique_ptr<([\w:]+)(?:, .*)?>", name or "")
    return match.group(1) if match else None


def has_data(types, type_id):
    element, _ = resolve(types, type_id)
    if element is None or element.tag != "class-decl" or element.get("is-declaration-only") == "yes":
        return True
    if any(m.get("static") != "yes" for m in element.findall("data-member")):
        return True
    return any(has_data(types, b.get("type-id")) for b in element.findall("base-class"))


def derives(types, element, seen=()):
    for base in element.findall("base-class"):
        base_element, base_name = resolve(types, base.get("type-id"))
        if base_name == BASE or (
            base_element is not None
            and base_name not in seen
            and derives(types, base_element, seen + (base_name,))
        ):
            return True
    return False


def main():
    types, defined = read(sys.argv[1])
    classes = {}
    for element, name in types.values():
        if (
            element.tag == "class-decl"
            and name
            and name.startswith("sevlit::")
            and element.get("is-declaration-only") != "yes"
            and (name == BASE or derives(types, element))
        ):
            classes[name] = element
    failures = 0
    if BASE not in classes:
        print(f"FAIL {BASE} is not in the library's ABI")
        failures += 1
    for name, element in sorted(classes.items()):
        bad = []
        for member in element.findall("data-member"):
            if member.get("static") == "yes":
                continue
            var = member.find("var-decl")
            target = pointee(types, var.get("type-id"))
            if target is not None and target not in defined:
                continue  # the private pointer
            if target is None and not has_data(types, var.get("type-id")):
                continue  # a member of no data
            bad.append(var.get("name"))
        if bad:
            print(f"FAIL {name} holds state in the installed class: {', '.join(bad)}")
            failures += 1
        else:
            print(f"PASS {name}: its state behind its private pointer")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
