// The straightforward engine, for differential tests and benchmarks: the
// same operations as BoolOperate, prefixed Ref, with their own module state.
// The reports and the gathering of single literals for the NAND form, which
// are no part of the minimiser, are the engine's own.
#pragma once

#include "BoolOperate.h"

namespace Reference {

using BoolOperate::AndArray;
using BoolOperate::BoolTable;
using BoolOperate::MinimizeStats;
using BoolOperate::OrTable;
using BoolOperate::SignalArray;

extern BoolTable RefCurrentTable;
extern SignalArray RefCurrentSignals;
extern OrTable RefScratchTable;
extern std::vector<bool> RefMergedFlags;
extern MinimizeStats RefLastMinimizeStats;

void RefClearTerm(AndArray &term);
void RefClearOrTable(OrTable &table);
void RefClearBoolTable(BoolTable &table);
void RefClearSignals(SignalArray &signals);
void RefRemoveBlanks(std::string &text);
bool RefCheckExpression(std::string text, int32_t &errorPos, int32_t &errorKind);
void RefParseExpression(OrTable &table, SignalArray &signals, std::string text);
void RefSimplifyExpression(std::string text);
void RefSimplifyInto(std::string text, BoolTable &table, SignalArray &signals);
std::string RefGetResultText();
void RefFormatTable(const OrTable &source, const SignalArray &signals, std::string &output);
void RefMinimizeTable(BoolTable &table, const SignalArray &signals);
bool RefMergePass(BoolTable &table, int32_t pivot);
uint16_t RefCountLiterals(const AndArray &term, int32_t &lastPlace);
void RefCopyTerm(const AndArray &source, AndArray &target);
bool RefContainsTerm(const AndArray &term, const OrTable &table);
void RefDropEmptyTerms(OrTable &table);
void RefExpandNegatedProducts(OrTable &table);
void RefFinalReduce(OrTable &table);
void RefConvertToOrs();
void RefConvertToNand();

} // namespace Reference
