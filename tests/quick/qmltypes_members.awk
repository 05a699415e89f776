# The members that a module's type information (a .qmltypes file from qmltyperegistrar) gives
# each type that it exports, its own and those of its bases in the same file, one a line:
#
#     Type Owner kind name
#
# Type is the exported name (Num); Owner the exported name of the component that declares the
# member, or - for a base that QML cannot name; kind is property (writable), readonly, signal,
# method or value (an enumeration's value, written Enumeration.Value).
#
#     awk -f qmltypes_members.awk sevlit_quick.qmltypes
BEGIN { depth = 0 }
{
    # One item a line: blocks written on one line ("Property { name: "max"; type: ... }") too.
    gsub(/\{/, "{\n"); gsub(/;/, "\n"); gsub(/\}/, "\n}\n")
    n = split($0, lines, "\n")
    for (i = 1; i <= n; i++) item(lines[i])
}
function unquote(s) { gsub(/^[^"]*"|"[^"]*$/, "", s); return s }
function item(line,    kind, key, value) {
    sub(/^[ \t]+/, "", line); sub(/[ \t]+$/, "", line)
    if (line == "") return
    if (line ~ /\{$/) {
        kind = line; sub(/[ \t]*\{$/, "", kind)
        stack[++depth] = kind; name[depth] = ""; readonly[depth] = 0; values[depth] = ""
        if (kind == "Component") { comp = ++ncomp; proto[comp] = ""; exported[comp] = "" }
        return
    }
    if (line == "}") { close_block(); return }
    key = line; sub(/:.*/, "", key)
    value = line; sub(/^[^:]*:[ \t]*/, "", value)
    if (key == "name") name[depth] = unquote(value)
    else if (key == "isReadonly" && value == "true") readonly[depth] = 1
    else if (key == "values") values[depth] = value
    else if (stack[depth] == "Component" && key == "prototype") proto[comp] = unquote(value)
    else if (stack[depth] == "Component" && key == "exports") {
        # ["Sevlit/Num 1.0"]: the name after the module's, before the version.
        value = unquote(value); sub(/^.*\//, "", value); sub(/ .*/, "", value)
        exported[comp] = value
    }
}
function close_block(    kind, list, parts, k, m) {
    kind = stack[depth]
    if (kind == "Component") byName[name[depth]] = comp
    else if (kind == "Property") add(readonly[depth] ? "readonly" : "property", name[depth])
    else if (kind == "Signal") add("signal", name[depth])
    else if (kind == "Method") add("method", name[depth])
    else if (kind == "Enum") {
        list = values[depth]; gsub(/[][" \t]/, "", list)
        m = split(list, parts, ",")
        for (k = 1; k <= m; k++) add("value", name[depth] "." parts[k])
    }
    depth--
}
function add(kind, member) { members[comp, ++count[comp]] = kind " " member }
END {
    for (c = 1; c <= ncomp; c++) {
        if (exported[c] == "") continue
        # The type itself, then each base that this file describes.
        for (b = c; b != ""; b = (proto[b] in byName) ? byName[proto[b]] : "") {
            owner = exported[b] == "" ? "-" : exported[b]
            for (k = 1; k <= count[b]; k++) print exported[c], owner, members[b, k]
        }
    }
}
