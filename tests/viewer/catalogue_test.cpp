#include "platform/forms/random.h"
#include "viewer/catalogue.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const QString topic = QStringLiteral("Законы Тилво. Тема: ");

TEST(Catalogue, EveryRangeBoundaryFallsIntoItsOwnHeading) {
    // Each pair: the last number of a range and the first of the next, with the next heading.
    const struct {
        int last;
        const char* headingOfLast;
    } ranges[] = {
        {13, "бытовая тилвология."},
        {27, "законы квартирного обмена."},
        {45, "законы Дорвина"},
        {76, "иерархология и наука заседать"},
        {95, "иерархология"},
        {106, "искусство научных исследований"},
        {116, "искусство проектирования "},
        {130, "искусство обращения с машинами"},
        {145, "тилвология "},
        {154, "половая тилвология"},
        {168, "прикладная тилвология"},
        {174, "принцип Зорема"},
        {199, "развитая тилвология"},
        {217, "ситуативная тилвология "},
        {235, "теория ошибок"},
        {247, "умение работать и конторская тилвология "},
        {267, "кошачьи законы физики"},
    };
    int first = 1;
    for (const auto& r : ranges) {
        const QString expected = topic + QString::fromUtf8(r.headingOfLast);
        EXPECT_EQ(catalogue::topicHeading(first), expected) << first;
        EXPECT_EQ(catalogue::topicHeading(r.last), expected) << r.last;
        EXPECT_NE(catalogue::topicHeading(r.last + 1), expected) << r.last + 1;
        first = r.last + 1;
    }
    EXPECT_EQ(catalogue::topicHeading(268), QStringLiteral("Закон Тилво. "));
    EXPECT_EQ(catalogue::topicHeading(300), QStringLiteral("Закон Тилво. "));
    // The endings are part of the text: a full stop, a space, or neither.
    EXPECT_TRUE(catalogue::topicHeading(1).endsWith(u'.'));
    EXPECT_TRUE(catalogue::topicHeading(107).endsWith(u' '));
    EXPECT_TRUE(catalogue::topicHeading(96).endsWith(u'й'));
}

TEST(Catalogue, TheNamesakeLawStandsFor131And268To300) {
    const QString namesake = catalogue::lawText(131);
    EXPECT_TRUE(namesake.startsWith(QStringLiteral("Закон Тилво:")));
    EXPECT_TRUE(namesake.contains(QStringLiteral("1.")) && namesake.contains(QStringLiteral("2.")));
    EXPECT_EQ(namesake.size(), 481);
    for (int n : {268, 284, 300})
        EXPECT_EQ(catalogue::lawText(n), namesake) << n;
    EXPECT_EQ(catalogue::topicHeading(131), topic + QStringLiteral("тилвология "));
    EXPECT_NE(catalogue::lawText(130), namesake);
    EXPECT_NE(catalogue::lawText(132), namesake);
}

TEST(Catalogue, TextsAreDistinctSingleLinesOfTheRightFormAndLength) {
    QSet<QString> seen;
    std::vector<qsizetype> lengths;
    for (int n = 1; n <= 267; ++n) {
        const QString t = catalogue::lawText(n);
        ASSERT_FALSE(t.trimmed().isEmpty()) << n;
        EXPECT_FALSE(t.contains(u'\n') || t.contains(u'\r') || t.contains(u'\t')) << n;
        EXPECT_EQ(t, t.trimmed()) << n;
        const bool bare = (n >= 39 && n <= 45) || (n >= 218 && n <= 235);
        EXPECT_EQ(t.contains(u':'), !bare) << n << ": " << t.toStdString();
        seen.insert(t);
        lengths.push_back(t.size());
    }
    EXPECT_EQ(seen.size(), 267);
    // The profile of the collection: the shortest and the longest text, the median, and how
    // many run past 255 and past 500 characters (the longest still has to fit the text box).
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(lengths.front(), 52);
    EXPECT_EQ(lengths.back(), 504);
    const qsizetype median = lengths[lengths.size() / 2];
    EXPECT_GE(median, 106);
    EXPECT_LE(median, 118);
    const auto longer = [&](qsizetype n) {
        return std::count_if(lengths.begin(), lengths.end(), [&](qsizetype l) { return l > n; });
    };
    EXPECT_EQ(longer(255), 21);
    EXPECT_EQ(longer(500), 2);
}

TEST(Catalogue, TextsKeepRussianTypography) {
    // Quotes are guillemets, a dash is a dash, and a quoted question opens with a capital
    // letter, as after «вопрос» or «мысль»: «Кто возьмётся?».
    const QRegularExpression quotedQuestion(QStringLiteral("«([^«»]*)\\?»"));
    for (int n = 1; n <= 267; ++n) {
        const QString t = catalogue::lawText(n);
        EXPECT_FALSE(t.contains(u'"') || t.contains(QStringLiteral(" - "))) << n;
        for (auto m = quotedQuestion.globalMatch(t); m.hasNext();) {
            const QString q = m.next().captured(1);
            EXPECT_TRUE(!q.isEmpty() && q.front().isUpper()) << n << ": «" << q.toStdString();
        }
    }
}

TEST(Catalogue, NoAuthorSignsTwoLaws) {
    // In a title ("Закон Дымовой об окнах") every capitalised word after the first is an
    // author's surname; only the collection's namesakes may come back.
    const QSet<QString> namesakes = {QStringLiteral("Тилво"), QStringLiteral("Дорвина"),
                                     QStringLiteral("Зорема")};
    QHash<QString, int> signedBy;
    for (int n = 1; n <= 267; ++n) {
        const QString t = catalogue::lawText(n);
        const qsizetype colon = t.indexOf(u':');
        if (colon < 0)
            continue;
        const QStringList words = t.left(colon).split(
            QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString& w = words[i];
            if (!w[0].isUpper() || namesakes.contains(w))
                continue;
            EXPECT_FALSE(signedBy.contains(w))
                << w.toStdString() << " signs " << signedBy.value(w) << " and " << n;
            signedBy.insert(w, n);
        }
    }
}

TEST(Catalogue, NamedTopicsNameTheirNamesakes) {
    for (int n = 28; n <= 38; ++n)
        EXPECT_TRUE(catalogue::lawText(n).contains(QStringLiteral("Дорвин"))) << n;
    for (int n = 169; n <= 174; ++n)
        EXPECT_TRUE(catalogue::lawText(n).contains(QStringLiteral("Зорем"))) << n;
}

TEST(Catalogue, TheDrawIsUniformOver1To300AndNothingElse) {
    platform::randomize(20261230);
    const int draws = 300 * 400;
    std::vector<int> counts(302, 0);
    int namesake = 0;
    for (int i = 0; i < draws; ++i) {
        const int n = catalogue::drawLawNumber();
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 300);
        ++counts[n];
        if (catalogue::lawText(n) == catalogue::lawText(131))
            ++namesake;
    }
    // Chi-square with 299 degrees of freedom: the 0.999 quantile is about 390.
    const double expected = draws / 300.0;
    double chi2 = 0;
    for (int n = 1; n <= 300; ++n)
        chi2 += (counts[n] - expected) * (counts[n] - expected) / expected;
    EXPECT_LT(chi2, 390.0);
    EXPECT_GT(chi2, 200.0) << "too even to be random";
    // The namesake law comes 34 times in 300.
    EXPECT_NEAR(namesake / double(draws), 34.0 / 300.0, 0.006);
}

TEST(Catalogue, TheSameSeedGivesTheSameDraws) {
    platform::randomize(7);
    std::vector<int> a, b;
    for (int i = 0; i < 50; ++i)
        a.push_back(catalogue::drawLawNumber());
    platform::randomize(7);
    for (int i = 0; i < 50; ++i)
        b.push_back(catalogue::drawLawNumber());
    EXPECT_EQ(a, b);
}

} // namespace
