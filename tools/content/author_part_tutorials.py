#!/usr/bin/env python3
"""Writes the eight one-time part tutorials under assets/templates/PartTutorials (each canvas with
its dialogue window and skip button, and its steps by stage), and the menu's hint widgets: a hint window on the lobby's campaign button and on the campaign screen's
start button, and the shared skip-hints button on the menu's UI manager.

The hint widgets go into templates other scripts write (author_lobby.py, author_campaign.py and
the menu scene): run this one after them. It is idempotent.

    tools/content/author_part_tutorials.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import look  # noqa: E402
from author_lobby import SIDE_BUTTONS, fill, image, node, rect, text, write  # noqa: E402
from author_story import portrait_sprite  # noqa: E402  (the cast's pictures, the story's own)

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
T = os.path.join(ASSETS, 'templates')

# The colours a player (and the tests) tell the parts by.
BUBBLE, BUBBLE_TEXT, NAME_PLATE = '#FFF3D6', '#3E2723', '#E65100'
POINTER, SKIP, DIM = '#FFD600', '#37474F', '#00000080'
HINT = '#00E5FF'

# The guides: (personage, name key); each is drawn as the story draws it.
GUIDES = [('Anna', 'ptutor_name_anna'), ('James', 'ptutor_name_james')]

HEROIC_BUTTON = next(b for b in SIDE_BUTTONS if b[0] == 'HeroicButton')

# Each part tutorial: class, folder, canvas name, and its steps by stage. A step is
# ('talk', release event, [(side, speaker, message key)]) or
# ('point', release event, complete event, pointer position, pointer size).
TUTORIALS = [
    ('ShopMarathonePartTutorial', 'ShopPartTutor', 'ShopMarathonePartTutorialCanv', [[
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_shop_0')])]]),
    ('QuestPartTutorial', 'QuestPartTutor', 'QuestPartTutorialCanv', [[
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_quest_0')]),
        # The daily quests' take button, under the chosen quest's reward.
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickTakeBtnQuestEvent', (390, -210), (260, 72))]]),
    ('FriendPartTutorial', 'FriendPartTutor', 'FriendPartTutorialCanv', [[
        ('talk', 'Menu::Story::SkipEvent', [('Right', 'James', 'ptutor_friend_0')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickInviteBtnFriendEvent', (300, 0), (120, 120))]]),
    ('LobbyHeroPartTutorial', 'LobbyPartTutor', 'LobbyHeroPartTutorialCanv', [[
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::HeroicOpenedEvent', HEROIC_BUTTON[4], HEROIC_BUTTON[5])]]),
    ('MarathonePartTutorial', 'MarathonePartTutor', 'MarathonPartTutorialCanv', [[
        ('talk', 'Menu::Story::MarathoneOpenedEvent', [('Left', 'Anna', 'ptutor_marathon_0')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickStartBtnMarathoneEvent', (0, -250), (280, 110))]]),
    ('HeroOpenedPartTutorial', 'NewOpenContentPartTutor', 'HeroOpenPartTutorialCanv', [[
        ('talk', 'Menu::Story::NewHeroOpenedEvent', [('Right', 'James', 'ptutor_newhero_0')])]]),
    ('HeroicPartTutorial', 'HeroicPartTutor', 'HeroCompaignPartTutorialCanv', [[
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_heroic_0'), ('Right', 'James', 'ptutor_heroic_1')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickContinueBtnEvent', (0, -290), (340, 120))]]),
    ('TournamentPartTutor', 'TournamentPartTutor', 'TournamentPartTutorialCanv', [[
        ('talk', 'Menu::Story::TournamentFirstOpenEvent', [('Left', 'Anna', 'ptutor_tournament_0')])]]),
]


def dialogue_window():
    personages = [{'name': key, 'personage': who, 'sprite': portrait_sprite(who)} for who, key in GUIDES]
    comp = {'type': 'Menu::Story::Dialogue', 'sideController': 'Body', 'dialogueAnimation': 'Body',
            'clickZone': 'ClickZone', 'leftPerson': 'Body/LeftPerson', 'rightPerson': 'Body/RightPerson',
            'nameTxt': 'Body/Bubble/NamePlate/Name', 'messageTxt': 'Body/Bubble/Message',
            'latterPrintTime': 0.04, 'personagesInfo': personages}
    side = {'type': 'Menu::Story::DSideController', 'dialogueRootRect': 'Bubble', 'nameRootRect': 'Bubble/NamePlate',
            'dialogueTailRect': 'Bubble/Tail',
            'leftDialoguesPositions': {'dialogueRootPosition': [90, 140], 'nameRootPosition': [-190, 100],
                                       'dialogueTailPosition': [-330, -20]},
            'rightDialoguesPositions': {'dialogueRootPosition': [-90, 140], 'nameRootPosition': [190, 100],
                                        'dialogueTailPosition': [330, -20]}}
    anim = {'type': 'DialogueAnimation', 'leftPersonRect': 'LeftPerson', 'rightPersonRect': 'RightPerson',
            'dialogueRoot': 'Bubble'}
    # The portraits stand on the bottom edge, just inside the sides: the window's reset puts
    # their inner edge 635.3 units from the middle.
    return node('Dialogue', [fill(), comp], [
        node('ClickZone', [fill(), image(DIM), {'type': 'Button'}], active=False),
        node('Body', [fill(), anim, side], [
            node('LeftPerson', [rect((-635.3, 0), (240, 320), (0.5, 0), pivot=(0, 0)),
                                image('white', raycastTarget=False, preserveAspect=True), {'type': 'Menu::Story::DPerson'}]),
            node('RightPerson', [rect((635.3, 0), (240, 320), (0.5, 0), pivot=(1, 0)),
                                 image('white', raycastTarget=False, preserveAspect=True), {'type': 'Menu::Story::DPerson'}]),
            node('Bubble', [rect((90, 140), (700, 190), (0.5, 0)), image(BUBBLE, raycastTarget=False)], [
                node('Tail', [rect((-330, -20), (40, 40)), image(BUBBLE, raycastTarget=False)]),
                node('NamePlate', [rect((-190, 100), (240, 46)), image(NAME_PLATE, raycastTarget=False)], [
                    node('Name', [fill(), text('', 26, 'white', bold=True)])]),
                node('Message', [rect((0, -5), (640, 130)), text('', 26, BUBBLE_TEXT, 'UpperLeft')]),
            ]),
        ], active=False),
    ])


def canvas(cls, folder, name):
    comp = {'type': 'Menu::Interactive::' + cls, 'trTutorial': 'Steps', 'dialogue': 'Dialogue',
            'skipBtn': 'SkipButton'}
    return node(name, [fill(), {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 95},
                       {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                        'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5}, comp], [
        node('Steps', [fill()]),
        dialogue_window(),
        node('SkipButton', [rect((-20, -100), (150, 50), (1, 1), pivot=(1, 1)), image(SKIP), {'type': 'Button'}], [
            node('Label', [fill(), text('tutorial_skip', 22, 'white', local=True, bold=True)])]),
    ])


def talk_step(release, lines):
    dialogs = [{'mainSide': side, 'message': key,
                'leftPerson': who if side == 'Left' else 'none', 'rightPerson': who if side == 'Right' else 'none'}
               for side, who, key in lines]
    return node('TalkStep', [fill(), {'type': 'Menu::Story::StepStoryEpisode', 'dialogs': dialogs,
                                      'episodeEvent': 'Release'}], [
        node('Release', [{'type': release}])])


def point_step(release, complete, pos, size):
    # A glowing frame around the control and the arrow above it; nothing of it takes a tap.
    w, h = size
    frame = [node('Frame', [rect((0, 0), (w + 24, h + 24)), look.sliced('frame', POINTER, raycastTarget=False)])]
    arrow = node('Arrow', [rect((0, h / 2 + 50), (60, 72)),
                           image('#FFFFFF', sprite='icons/tutorial/pointer_down', preserveAspect=True, raycastTarget=False)])
    return node('PointStep', [fill(), {'type': 'Menu::PartTutorial::SimpleTutorialStep', 'timeShow': 1,
                                       'activator': 'Activator', 'episodeEvent': 'Release',
                                       'triggerEvent': 'Complete'}], [
        node('Activator', [rect(pos, size)], frame + [arrow], active=False),
        node('Release', [{'type': release}]),
        node('Complete', [{'type': complete}]),
    ])


def hint_window(indicator_pos, complete_btn):
    """A hint window on a control: an outline and a badge that light for hints 1, 12 and 23."""
    checks = ['Checks/First', 'Checks/Second', 'Checks/Third']
    comp = {'type': 'Menu::Tutorial::HelperWindow', 'idHelpers': [1, 12, 23], 'chackHelper': checks,
            'tutorIndicators': ['Badge'], 'completeBtn': complete_btn}
    return node('HintWindow', [fill(), comp], [
        node('Checks', [fill()], [node('First', [{'type': 'Menu::Tutorial::CRHComp1Mission1'}]),
                                   node('Second', [{'type': 'Menu::Tutorial::CRHComp1Mission2'}]),
                                   node('Third', [{'type': 'Menu::Tutorial::CRHComp1Mission3'}])]),
        node('Badge', [rect(indicator_pos, (40, 40)), image(HINT, sprite=look.HINT, preserveAspect=True,
                                                           raycastTarget=False)], [
            node('Mark', [rect((0, 1), (40, 40)), text('!', 26, '#004D40', bold=True)])], active=False),
    ])


def helper_skip_canv():
    return node('HelperSkipCanv', [fill(), {'type': 'Canvas', 'sortingLayer': 'UI', 'sortingOrder': 96},
                                   {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                                    'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5},
                                   {'type': 'HelperSkipCanv', 'button': 'Button'}], [
        # At the right under the lobby's shop tile, clear of the counters, the tiles and the first-run
        # tutorial's own skip button in the corner below.
        node('Button', [rect((-16, -424), (220, 44), (1, 1), pivot=(1, 1)), look.sliced('button', SKIP),
                        {'type': 'Button'}], [
            node('Label', [fill(), text('hint_skip_all', 20, HINT, local=True, bold=True)])]),
    ], active=False)


def put_child(parent, child):
    """Replaces the child of that name, or appends it."""
    kids = parent.setdefault('children', [])
    for i, k in enumerate(kids):
        if k.get('name') == child['name']:
            kids[i] = child
            return
    kids.append(child)


def find(n, name):
    if n.get('name') == name:
        return n
    for c in n.get('children', []):
        f = find(c, name)
        if f:
            return f
    return None


def patch(path, fn):
    with open(path) as f:
        doc = json.load(f)
    fn(doc)
    write(path, doc)


def main():
    for cls, folder, name, stages in TUTORIALS:
        base = os.path.join(T, 'PartTutorials', folder)
        write(os.path.join(base, name + '.json'), canvas(cls, folder, name))
        for s, steps in enumerate(stages):
            for i, step in enumerate(steps):
                tree = talk_step(*step[1:]) if step[0] == 'talk' else point_step(*step[1:])
                write(os.path.join(base, 'Stage_%d' % s, 'step_%d.json' % i), tree)

    def lobby(doc):
        # On the button's top left corner, beside its picture.
        put_child(find(doc, 'CampaignButton'), hint_window((-205, 48), 'CampaignButton'))
    patch(os.path.join(T, 'menu', 'Lobby.json'), lobby)

    def campaign(doc):
        put_child(find(doc, 'ContinueButton'), hint_window((-170, 0), 'ContinueButton'))
    patch(os.path.join(T, 'menu', 'Compaingns.json'), campaign)

    def scene(doc):
        ui = next(o for o in doc['objects'] if o['name'] == 'UIManager')
        next(c for c in ui['components'] if c['type'] == 'Menu::UIManager')['helperSkipCanv'] = 'HelperSkipCanv'
        put_child(ui, helper_skip_canv())
    patch(os.path.join(ASSETS, 'scenes', 'Menu.json'), scene)


if __name__ == '__main__':
    main()
