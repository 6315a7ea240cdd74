// A host's symbol class whose symbols may have graphic synonyms: the base methods, the chain
// fields after the header, and a clone that copies the bounds.
#pragma once

#include <cstdio>

#include "graph/sym.h"
#include "graph/symclass.h"
#include "graph/synonym.h"

template <std::int32_t TypeId>
Symbol* host_class_clone(void*, Symbol* symbol, Symbol*, Symbol*, int) {
    return sym_create(TypeId, &symbol->bounds);
}

template <std::int32_t TypeId>
int register_host_class(const char* name) {
    SymbolClass cls;
    symclass_init_defaults(&cls);
    cls.type_id = TypeId;
    std::snprintf(cls.name, sizeof cls.name, "%s", name);
    cls.instance_size = sizeof(SynonymSymbol);
    cls.allows_synonyms = 1;
    cls.copyable = 1;
    cls.ops.clone = host_class_clone<TypeId>;
    return symclass_register(&cls);
}
