// The straightforward engine, for differential tests and benchmarks: the
// same operations as BoolOperate, prefixed Ref, with their own module state.
// What is no part of the reading and the minimiser is the engine's own: the
// reports and range checks, clearing, blanks, the term utilities, the
// expansion of negated products and the gathering of single literals for the
// NAND form.
#pragma once

#include "engine/BoolOperate.h"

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

bool RefCheckExpression(std::string text, int32_t &errorPos, int32_t &errorKind);
void RefParseExpression(OrTable &table, SignalArray &signals, std::string text);
void RefSimplifyExpression(std::string text);
void RefSimplifyInto(std::string text, BoolTable &table, SignalArray &signals);
std::string RefGetResultText();
void RefFormatTable(const OrTable &source, const SignalArray &signals, std::string &output);
void RefMinimizeTable(BoolTable &table, const SignalArray &signals);
bool RefMergePass(BoolTable &table, int32_t pivot);
void RefDropEmptyTerms(OrTable &table);
void RefFinalReduce(OrTable &table);
void RefConvertToOrs();
void RefConvertToNand();

} // namespace Reference
