#!/usr/bin/env python3
"""Writes the eight one-time part tutorials under assets/templates/PartTutorials (each canvas with
its dialogue window and skip button, and its steps by stage), and the menu's hint widgets: a hint
window on the lobby's campaign button and on the campaign screen's start button, the shared
skip-hints button on the menu's UI manager, and the delayed arrow on the lobby's campaign button for
a new player who waits there. The guides are drawn as the story draws them.

Each part tutorial's first step is done as soon as its screen shows it (a step without lines), so
that its host never starts it again, also when the player skips it. A pointer step frames the
control its words name, found by its path on the host screen (a list's row included), with an
arrow beside it; the speech bubble stands where it leaves that control in view, and the skip
button where it covers none of the host screen's controls.

The hint widgets go into templates other scripts write (author_lobby.py, author_campaign.py and
the menu scene): run this one after them. It is idempotent.

    tools/content/author_part_tutorials.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import look  # noqa: E402
from author_lobby import fill, image, node, rect, text, write  # noqa: E402
from author_story import portrait_sprite  # noqa: E402  (the cast's pictures, the story's own)

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
T = os.path.join(ASSETS, 'templates')

# The colours a player (and the tests) tell the parts by.
BUBBLE, BUBBLE_TEXT, NAME_PLATE = '#FFF3D6', '#3E2723', '#E65100'
POINTER, SKIP, DIM = '#FFD600', '#37474F', '#00000080'
HINT = '#00E5FF'

# The guides: (personage, name key); each is drawn as the story draws it.
GUIDES = [('Anna', 'ptutor_name_anna'), ('James', 'ptutor_name_james')]

# Each part tutorial: class, folder, canvas name, its layout and its steps by stage. A step is
# ('seen', release event): done as soon as it is released, which writes the host's device key;
# ('talk', release event, [(side, speaker, message key)]); or
# ('point', release event, complete event, [paths of the control, the first one on screen is
#  framed], the side of the control its arrow stands on).
# The layout: the height of the speech bubble's middle above the bottom edge (it leaves the
# control its words name in view) and the skip button's place from the top right corner (where it
# covers none of the host screen's controls).
SEEN = 'Menu::Story::SkipEvent'
QUEST_TAKE = 'TextQuest/Panel/Daily/Info/TakeButton'
FRIEND_ACCEPT = 'Friends/Panel/InviteTab/Items/List/Viewport/Content/*/ConfirmButton'
TUTORIALS = [
    ('ShopMarathonePartTutorial', 'ShopPartTutor', 'ShopMarathonePartTutorialCanv', {}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_shop_0')])]]),
    ('QuestPartTutorial', 'QuestPartTutor', 'QuestPartTutorialCanv', {'bubble': 310}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_quest_0')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickTakeBtnQuestEvent', [QUEST_TAKE], 'above')]]),
    ('FriendPartTutorial', 'FriendPartTutor', 'FriendPartTutorialCanv', {}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::SkipEvent', [('Right', 'James', 'ptutor_friend_0')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickInviteBtnFriendEvent', [FRIEND_ACCEPT], 'above')]]),
    # Its skip button under the lobby's shop tile, where it covers none of the lobby's controls.
    ('LobbyHeroPartTutorial', 'LobbyPartTutor', 'LobbyHeroPartTutorialCanv', {'skip': (-20, -480)}, [[
        ('seen', SEEN),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::HeroicOpenedEvent', ['Lobby/HeroicButton'], 'right')]]),
    ('MarathonePartTutorial', 'MarathonePartTutor', 'MarathonPartTutorialCanv', {'bubble': 570}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::MarathoneOpenedEvent', [('Left', 'Anna', 'ptutor_marathon_0')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickStartBtnMarathoneEvent', ['Marathon/StartButton'],
         'above')]]),
    ('HeroOpenedPartTutorial', 'NewOpenContentPartTutor', 'HeroOpenPartTutorialCanv', {}, [[
        # Seen only once the popup shows the heroic track, which is what it talks about.
        ('seen', 'Menu::Story::NewHeroOpenedEvent'),
        ('talk', 'Menu::Story::NewHeroOpenedEvent', [('Right', 'James', 'ptutor_newhero_0')])]]),
    ('HeroicPartTutorial', 'HeroicPartTutor', 'HeroCompaignPartTutorialCanv', {'bubble': 570}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::SkipEvent', [('Left', 'Anna', 'ptutor_heroic_0'), ('Right', 'James', 'ptutor_heroic_1')]),
        ('point', 'Menu::Story::SkipEvent', 'Menu::Story::ClickContinueBtnEvent', ['Compaingns/ContinueButton'],
         'above')]]),
    ('TournamentPartTutor', 'TournamentPartTutor', 'TournamentPartTutorialCanv', {}, [[
        ('seen', SEEN),
        ('talk', 'Menu::Story::TournamentFirstOpenEvent', [('Left', 'Anna', 'ptutor_tournament_0')])]]),
]
BUBBLE_Y = 140  # the speech bubble's middle above the bottom edge, unless a tutorial says otherwise
SKIP_AT = (-20, -104)  # the skip button's top right corner from the screen's top right corner
ARROW = 64  # the pointer arrow's size
ARROWS = {'above': 'down', 'below': 'up', 'left': 'right', 'right': 'left'}


def dialogue_window(bubble_y=BUBBLE_Y):
    personages = [{'name': key, 'personage': who, 'sprite': portrait_sprite(who)} for who, key in GUIDES]
    comp = {'type': 'Menu::Story::Dialogue', 'sideController': 'Body', 'dialogueAnimation': 'Body',
            'clickZone': 'ClickZone', 'leftPerson': 'Body/LeftPerson', 'rightPerson': 'Body/RightPerson',
            'nameTxt': 'Body/Bubble/NamePlate/Name', 'messageTxt': 'Body/Bubble/Message',
            'latterPrintTime': 0.04, 'personagesInfo': personages}
    side = {'type': 'Menu::Story::DSideController', 'dialogueRootRect': 'Bubble', 'nameRootRect': 'Bubble/NamePlate',
            'dialogueTailRect': 'Bubble/Tail',
            'leftDialoguesPositions': {'dialogueRootPosition': [90, bubble_y], 'nameRootPosition': [-190, 100],
                                       'dialogueTailPosition': [-330, -20]},
            'rightDialoguesPositions': {'dialogueRootPosition': [-90, bubble_y], 'nameRootPosition': [190, 100],
                                        'dialogueTailPosition': [330, -20]}}
    # No animator: the part tutorial's window changes sides and closes at once, without clips.
    anim = {'type': 'DialogueAnimation', 'animator': '', 'leftPersonRect': 'LeftPerson',
            'rightPersonRect': 'RightPerson', 'dialogueRoot': 'Bubble'}
    # The portraits stand on the bottom edge, just inside the sides: the window's reset puts
    # their inner edge 635.3 units from the middle.
    return node('Dialogue', [fill(), comp], [
        node('ClickZone', [fill(), image(DIM), {'type': 'Button'}], active=False),
        node('Body', [fill(), anim, side], [
            node('LeftPerson', [rect((-635.3, 0), (240, 320), (0.5, 0), pivot=(0, 0)),
                                image('white', raycastTarget=False, preserveAspect=True), {'type': 'Menu::Story::DPerson'}]),
            node('RightPerson', [rect((635.3, 0), (240, 320), (0.5, 0), pivot=(1, 0)),
                                 image('white', raycastTarget=False, preserveAspect=True), {'type': 'Menu::Story::DPerson'}]),
            node('Bubble', [rect((90, bubble_y), (700, 190), (0.5, 0)), image(BUBBLE, raycastTarget=False)], [
                node('Tail', [rect((-330, -20), (40, 40)), image(BUBBLE, raycastTarget=False)]),
                node('NamePlate', [rect((-190, 100), (240, 46)), image(NAME_PLATE, raycastTarget=False)], [
                    node('Name', [fill(), text('', 26, 'white', bold=True)])]),
                node('Message', [rect((0, -5), (640, 130)), text('', 26, BUBBLE_TEXT, 'UpperLeft')]),
            ]),
        ], active=False),
    ])


def canvas(cls, folder, name, layout):
    comp = {'type': 'Menu::Interactive::' + cls, 'trTutorial': 'Steps', 'dialogue': 'Dialogue',
            'skipBtn': 'SkipButton'}
    # The canvas group lets a story line hide the part tutorial without stopping it.
    return node(name, [fill(), {'type': 'Canvas', 'sortingLayer': 'UIOverlay', 'sortingOrder': 95},
                       {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                        'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5},
                       {'type': 'CanvasGroup'}, comp], [
        node('Steps', [fill()]),
        dialogue_window(layout.get('bubble', BUBBLE_Y)),
        node('SkipButton', [rect(layout.get('skip', SKIP_AT), (150, 50), (1, 1), pivot=(1, 1)), image(SKIP),
                            {'type': 'Button'}], [
            node('Label', [fill(), text('tutorial_skip', 22, 'white', local=True, bold=True)])], active=False),
    ])


def talk_step(release, lines):
    dialogs = [{'mainSide': side, 'message': key,
                'leftPerson': who if side == 'Left' else 'none', 'rightPerson': who if side == 'Right' else 'none'}
               for side, who, key in lines]
    return node('TalkStep', [fill(), {'type': 'Menu::Story::StepStoryEpisode', 'dialogs': dialogs,
                                      'episodeEvent': 'Release'}], [
        node('Release', [{'type': release}])])


def seen_step(release):
    """Done as soon as its event releases it: no lines, nothing on screen."""
    return node('SeenStep', [fill(), {'type': 'Menu::Story::StepStoryEpisode', 'dialogs': [],
                                      'episodeEvent': 'Release'}], [
        node('Release', [{'type': release}])])


def point_step(release, complete, targets, side):
    # A glowing frame on the control and an arrow beside it pointing at it, both following the
    # control on its screen; nothing of it takes a tap.
    frame = node('Frame', [rect(), look.sliced('frame', POINTER, raycastTarget=False),
                           {'type': 'Menu::Tutorial::PointAt', 'targets': targets, 'side': 'frame', 'margin': 6}])
    arrow = node('Arrow', [rect(size=(ARROW, ARROW)),
                           image('white', sprite='icons/tutorial/pointer_' + ARROWS[side], preserveAspect=True,
                                 raycastTarget=False),
                           {'type': 'Menu::Tutorial::PointAt', 'targets': targets, 'side': side, 'gap': 10}])
    return node('PointStep', [fill(), {'type': 'Menu::PartTutorial::SimpleTutorialStep', 'timeShow': 1,
                                       'activator': 'Activator', 'episodeEvent': 'Release',
                                       'triggerEvent': 'Complete'}], [
        node('Activator', [fill()], [frame, arrow], active=False),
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


def sleep_helper():
    """The delayed arrow beside the lobby's campaign button: it shows a while after the lobby opens,
    for a new player who has not found the way into the campaign."""
    pulse = {'type': 'Animator', 'defaultState': 'Pulse', 'unscaledTime': True, 'states': [
        {'name': 'Pulse', 'length': 0.9, 'loop': True,
         'tracks': [{'property': 'scale', 'keys': [[0, 1], [0.45, 1.18], [0.9, 1]]}]}]}
    return node('SleepHelper', [fill(), {'type': 'SleepHelper', 'arrow': 'Arrow'}], [
        node('Arrow', [rect((8, 0), (ARROW, ARROW), (1, 0.5), pivot=(0, 0.5)),
                       image('white', sprite='icons/tutorial/pointer_left', raycastTarget=False), pulse],
             active=False)])


def helper_skip_canv():
    return node('HelperSkipCanv', [fill(), {'type': 'Canvas', 'sortingLayer': 'UIOverlay', 'sortingOrder': 96},
                                   {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                                    'referenceResolution': [1280, 720], 'matchWidthOrHeight': 0.5},
                                   {'type': 'HelperSkipCanv', 'button': 'Button'}], [
        # In the bottom right corner, which the lobby and the campaign screen leave free, above the
        # first-run tutorial's own skip button.
        node('Button', [rect((-16, 60), (220, 44), (1, 0), pivot=(1, 0)), look.sliced('button', SKIP),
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
    kinds = {'seen': seen_step, 'talk': talk_step, 'point': point_step}
    for cls, folder, name, layout, stages in TUTORIALS:
        base = os.path.join(T, 'PartTutorials', folder)
        write(os.path.join(base, name + '.json'), canvas(cls, folder, name, layout))
        for s, steps in enumerate(stages):
            for i, step in enumerate(steps):
                write(os.path.join(base, 'Stage_%d' % s, 'step_%d.json' % i), kinds[step[0]](*step[1:]))

    def lobby(doc):
        # On the button's top left corner, beside its picture.
        put_child(find(doc, 'CampaignButton'), hint_window((-205, 48), 'CampaignButton'))
        put_child(find(doc, 'CampaignButton'), sleep_helper())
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
