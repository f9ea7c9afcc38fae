// Operator spelling and tree teardown.
#include "ned/nedexpression.h"

namespace omnetpp {
namespace ned {

const char *exprOpText(ExprOp op)
{
    switch (op) {
        case ExprOp::None: return "";
        case ExprOp::Neg: return "-";
        case ExprOp::Not: return "!";
        case ExprOp::Add: return "+";
        case ExprOp::Sub: return "-";
        case ExprOp::Mul: return "*";
        case ExprOp::Div: return "/";
        case ExprOp::Mod: return "%";
        case ExprOp::Pow: return "^";
        case ExprOp::Eq: return "==";
        case ExprOp::Ne: return "!=";
        case ExprOp::Lt: return "<";
        case ExprOp::Le: return "<=";
        case ExprOp::Gt: return ">";
        case ExprOp::Ge: return ">=";
        case ExprOp::And: return "&&";
        case ExprOp::Or: return "||";
        case ExprOp::Xor: return "##";
        case ExprOp::BitNot: return "~";
        case ExprOp::BitAnd: return "&";
        case ExprOp::BitOr: return "|";
        case ExprOp::BitXor: return "#";
        case ExprOp::ShiftLeft: return "<<";
        case ExprOp::ShiftRight: return ">>";
    }
    return "";
}

Expression::Expression(std::unique_ptr<ExprNode> root, SourceLoc loc, std::string text)
    : rootNode(std::move(root)), where(std::move(loc)), sourceText(std::move(text))
{
    std::vector<ExprNode *> pending{rootNode.get()};
    while (!pending.empty()) {
        ExprNode *node = pending.back();
        pending.pop_back();
        node->number = nodes++;
        for (auto& child : node->operands)
            pending.push_back(child.get());
    }
}

Expression::~Expression()
{
    std::vector<std::unique_ptr<ExprNode>> pending;
    pending.push_back(std::move(rootNode));
    while (!pending.empty()) {
        std::unique_ptr<ExprNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->operands)
            pending.push_back(std::move(child));
    }
}

}  // namespace ned
}  // namespace omnetpp
