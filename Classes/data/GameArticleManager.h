// The article catalogue (every item of the game, kept in "articles.db" and refreshed from the server)
// and the articles the player owns.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/GameRecordIndex.h"
#include "data/GameRecordList.h"
#include "data/QuorGameObjArticle.h"
#include "data/QuorGameObjMyArticle.h"

#include <memory>

namespace qv {
class obj_articles;
class rsp_articles;
class rsp_my_articles;
}  // namespace qv

class GameArticleManager : public GameDataManager<GameArticleManager> {
public:
    // The start-up load: clears both reply flags and the article list (the owned list stays), loads
    // the table, then asks for the changed articles and for the owned ones.
    void initDafult();
    // True once both the article reply and the owned-article reply came since initDafult().
    bool isComplete() const { return m_articlesReplied && m_myArticlesReplied; }

    // Reads tArticels into the list (a row of an id already listed updates that record).
    void loadDB();
    // Registers the one-shot "qv.rsp_articles" handler and sends req_articles with the stored update
    // time; what the hub's sendMessage returned.
    int onReqArticles();
    // Sends req_my_articles; the permanent handler takes the reply.
    int onReqMyArticles();

    // An article's kind: id / 10000.
    static int getArticleClass(int id) { return id / 10000; }
    // A new record of the class for the id's kind; the caller owns it.
    static std::unique_ptr<QuorGameObjArticle> createArticles(int id);

    int getArticlesCount() const { return m_articles.size(); }
    QuorGameObjArticle* getArticleByIndex(int index) const { return m_articles.at(index); }
    QuorGameObjArticle* getArticleById(int id) const;

    int getMyArticlesCount() const { return m_myArticles.size(); }
    QuorGameObjMyArticle* getMyArticleByIndex(int index) const { return m_myArticles.at(index); }
    QuorGameObjMyArticle* getMyArticleById(int id) const;

    // Adds a listener (owned from then on) told of every owned-article reply or push, after the owned
    // list was updated.
    void appendDelegate(GameDelegateBase* listener) { m_listeners.append(listener); }
    // Removes and deletes that listener; nothing when it is not listed.
    void removeDelegate(GameDelegateBase* listener) { m_listeners.remove(listener); }

    // Reply handlers (the message as void*, valid during the call).
    bool onRspArticles(const qv::rsp_articles& message);
    bool onRspMyArticles(const qv::rsp_my_articles& message);

private:
    friend class GameDataManager<GameArticleManager>;
    GameArticleManager();
    ~GameArticleManager() override = default;

    using Index = GameRecordIndex<QuorGameObjArticle>;
    Index index() const;
    QuorGameObjArticle* findOrAppend(Index& index, int id);
    QuorGameObjArticle* mergeRow(Index& index, const qv::obj_articles& row);

    bool m_articlesReplied = false;
    bool m_myArticlesReplied = false;
    GameRecordList<QuorGameObjArticle> m_articles;
    GameRecordList<QuorGameObjMyArticle> m_myArticles;
    GameDelegateList m_listeners;
};
