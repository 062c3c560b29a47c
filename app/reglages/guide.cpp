// The guide page: the user guide of the language in force, read-only rich text. Built anew with
// the interface, so a change of language shows the other language's guide.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"

namespace tambrel {

QTextBrowser* Fenetre::page_guide() {
    auto* vue_guide = new QTextBrowser();
    // A link would open in the desktop's browser; the view itself never follows one.
    vue_guide->setOpenExternalLinks(true);
    // The style sheet is set before the text, which takes it as it is parsed.
    vue_guide->document()->setDefaultStyleSheet(QStringLiteral(
        "h1 { color: #ffffff; font-size: 24px; }"
        "h2 { color: #a78bfa; font-size: 17px; margin-top: 18px; }"
        "p, li { font-size: 14px; line-height: 150%; color: #d5d9ee; }"
        "code { background: #1d2236; color: #7ee787; }"
        "b { color: #ffffff; }"));
    vue_guide->setHtml(tam_i18n::t("guide_html"));
    return vue_guide;
}

} // namespace tambrel
