// The expression tree. Expressions are parsed once and evaluated many times
// (once per module of a vector, once per loop iteration), so the tree is
// immutable and shared: declarations hold a std::shared_ptr<const Expression>.
#ifndef OMNETPP_NED_NEDEXPRESSION_H
#define OMNETPP_NED_NEDEXPRESSION_H

#include <memory>
#include <string>
#include <vector>

#include "ned/nedvalue.h"
#include "ned/sourceloc.h"

namespace omnetpp {
namespace ned {

struct NedFunction;

enum class ExprKind {
    Literal,      // literal
    Identifier,   // name: a loop variable or a parameter of the module in context
    Index,        // index: the module's index in its vector
    Member,       // name[operands[0]].member, or this.member; `name` is "this" or a submodule
    Sizeof,       // sizeof(name): size of a gate vector or submodule vector
    Unary,        // op operands[0]
    Binary,       // operands[0] op operands[1]
    Conditional,  // operands[0] ? operands[1] : operands[2]
    Call          // name(operands...)
};

enum class ExprOp {
    None,
    Neg,
    Not,
    BitNot,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    And,
    Or,
    Xor,
    BitAnd,
    BitOr,
    BitXor,
    ShiftLeft,
    ShiftRight
};

const char *exprOpText(ExprOp op);  // "+", "&&", ...

struct ExprNode
{
    ExprKind kind = ExprKind::Literal;
    ExprOp op = ExprOp::None;
    Value literal;
    std::string name;
    std::string member;
    std::vector<std::unique_ptr<ExprNode>> operands;
    const NedFunction *function = nullptr;  // the function a Call calls
    int depth = 1;                          // height of this subtree; the parser bounds it
    int number = 0;                         // position in its expression, for per-node memos (0 .. nodeCount-1)
};

class Expression
{
  public:
    // Numbers the nodes
    Expression(std::unique_ptr<ExprNode> root, SourceLoc loc, std::string text);
    ~Expression();  // iterative, so that no tree shape can exhaust the stack

    const ExprNode& root() const { return *rootNode; }
    const SourceLoc& location() const { return where; }
    const std::string& text() const { return sourceText; }  // as written
    bool isLiteral() const { return rootNode->kind == ExprKind::Literal; }
    int nodeCount() const { return nodes; }

  private:
    std::unique_ptr<ExprNode> rootNode;
    SourceLoc where;
    std::string sourceText;
    int nodes = 0;
};

using ExpressionPtr = std::shared_ptr<const Expression>;

}  // namespace ned
}  // namespace omnetpp

#endif
