#!/usr/bin/env python3
"""Writes the friends screen's templates under assets/templates/menu: the screen with its two
tabs (invitations, recommendations and the nickname search; the friends with the daily gifts)
and the player row both tabs share, and puts the screen into the menu scene.

Everything is drawn from plain shapes; run it again after changing it (it is idempotent).

    tools/content/author_friends.py [ASSETS_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from author_lobby import button, fill, image, label, node, rect, text, view_root, write  # noqa: E402
from author_social import back_panel, red_alert, scroll_list  # noqa: E402
import look  # noqa: E402

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')
MENU = os.path.join(ASSETS, 'templates', 'menu')

# The colours the screen is told apart by (and the tests look for).
FRIENDS_BG = '#0D3B4F'
ROW, ROW_SELECTED, ACCENT = '#37474F', '#607D8B', '#FFB300'
TAB, TAB_SHINE = '#455A64', '#FFB300'
GREEN, RED, GREY = '#43A047', '#C62828', '#616161'
GIFT = {'NotReceived': '#455A64', 'Received': '#FFB300', 'Opened': '#8D6E63', 'NotSent': '#43A047', 'Sent': '#263238'}
GIFT_MARK = {'NotReceived': '-', 'Received': '!', 'Opened': '\u2713', 'NotSent': '\u2192', 'Sent': '\u2713'}

ROW_W, ROW_H = 880, 84


def left(pos, size):
    return rect(pos, size, (0, 0.5), pivot=(0, 0.5))


def right(pos, size):
    return rect(pos, size, (1, 0.5), pivot=(1, 0.5))


def small_button(name, pos, size, color, key, font=20):
    return node(name, [right(pos, size), image(color), {'type': 'Button'}], [
        node('Label', [fill(), text(key, font, 'white', local=True, bold=True)]),
    ], active=False)


def gift_icon(name, x):
    # A present in a small face, its state as a round mark in the corner: waiting (dimmed),
    # arrived, opened, to send, sent.
    waiting = name in ('NotReceived', 'Sent', 'Opened')
    return node(name, [rect((x, 0), (60, 50)), look.sliced('button', GIFT[name], raycastTarget=False)], [
        node('Icon', [rect((-4, 2), (38, 38)), image('#FFFFFF99' if waiting else '#FFFFFF', sprite='icons/res/present',
                                                    preserveAspect=True, raycastTarget=False)]),
        node('Badge', [rect((18, -13), (26, 26)), image('#263238', sprite=look.HINT, preserveAspect=True,
                                                      raycastTarget=False)], [
            node('Mark', [fill(), text(GIFT_MARK[name], 17, 'white', bold=True)]),
        ]),
    ], active=False)


def friend_item():
    info = {'type': 'Menu::Friends::FIUserInfo', 'nickNameTxt': 'NickName', 'onlineStatusTxt': 'Online',
            'powerTxt': 'Power', 'avatarImg': 'Avatar', 'countryFlagImg': 'Flag', 'countryTxt': 'Country',
            'onlineColor': '#81C784', 'offlineColor': '#B0BEC5'}
    gifts = {'type': 'Menu::Friends::FIGifts', 'notReceivedGO': 'NotReceived', 'receivedGO': 'Received',
             'openedReceiveGO': 'Opened', 'notSentGO': 'NotSent', 'sentGO': 'Sent'}
    comp = {'type': 'Menu::Friends::FriendItem', 'userInfo': 'UserInfo', 'gifts': 'Gifts',
            'notificationTxt': 'Invited', 'deleteBtnGO': 'DeleteButton', 'inviteBtnGO': 'InviteButton',
            'confirmBtnGO': 'ConfirmButton', 'declineBtnGO': 'DeclineButton', 'backgroundImg': '.',
            'innerBackGO': 'InnerBack', 'selectButton': '.', 'selectedColor': ROW_SELECTED,
            'unselectedColor': ROW}
    return node('FriendItem', [rect((0, 0), (ROW_W, ROW_H)), image(ROW), {'type': 'Button'}, comp], [
        node('InnerBack', [left((0, 0), (8, ROW_H)), image(ACCENT, raycastTarget=False)], active=False),
        node('UserInfo', [fill(), info], [
            node('Avatar', [left((14, 0), (64, 64)), image('#90A4AE', raycastTarget=False)]),
            node('NickName', [left((92, 16), (400, 36)), text('', 22, 'white', 'MiddleLeft', bold=True,
                                                             richText=False)]),
            node('Online', [left((92, -20), (400, 28)), text('', 18, '#81C784', 'MiddleLeft', richText=False)]),
            node('Power', [left((500, 0), (80, 36)), text('0', 22, '#FFC107', 'MiddleLeft', bold=True)]),
            node('Flag', [left((586, 0), (36, 24)), image('#B0BEC5', raycastTarget=False)]),
            node('Country', [left((628, 0), (46, 30)), text('', 18, '#CFD8DC', 'MiddleLeft')]),
        ]),
        small_button('InviteButton', (-12, 0), (160, 50), GREEN, 'frnd_invite'),
        # Room for the longest answer on an invitation ("Отклонить").
        small_button('ConfirmButton', (-116, 0), (80, 50), GREEN, 'frnd_accept', font=16),
        small_button('DeclineButton', (-12, 0), (96, 50), RED, 'frnd_decline', font=16),
        small_button('DeleteButton', (-12, 0), (150, 50), RED, 'frnd_remove'),
        node('Invited', [right((-12, 0), (170, 40)), text('frnd_invited', 20, '#B0BEC5', local=True)],
             active=False),
        node('Gifts', [right((-12, 0), (170, 60)), gifts], [
            gift_icon('NotReceived', -45), gift_icon('Received', -45), gift_icon('Opened', -45),
            gift_icon('NotSent', 45), gift_icon('Sent', 45),
        ], active=False),
    ])


def tab_button(name, tab_id, key, x):
    comp = {'type': 'Menu::ButtunTab', 'idTab': tab_id, 'title': 'Label', 'shineBg': 'Shine',
            'redAlert': 'RedAlert', 'colorPressed': '#B0BEC5'}
    return node(name, [rect((x, 0), (300, 60)), image(TAB), {'type': 'Button'}, comp], [
        node('Shine', [rect((0, -26), (300, 8)), image(TAB_SHINE, raycastTarget=False)], active=False),
        node('Label', [fill(), text(key, 26, 'white', local=True, bold=True)]),
        red_alert(),
    ])


def block_title(name, key):
    return node(name, [rect((0, 0), (ROW_W, 40)), text(key, 24, '#FFD54F', 'MiddleLeft', local=True, bold=True)],
                active=False)


def search_bar():
    comp = {'type': 'Menu::Friends::FInvTabSearch', 'inputField': 'Field', 'clearBtnGO': 'ClearButton',
            'searchBtnImg': 'SearchButton', 'searchTxt': 'SearchButton/Label', 'searchImg': 'SearchButton/Icon',
            'normalColor': GREY, 'interactableColor': GREEN, 'normalTextColor': '#BDBDBD',
            'interactableTextColor': '#FFFFFF'}
    field = {'type': 'InputField', 'textComponent': 'Text', 'placeholder': 'Placeholder', 'characterLimit': 24}
    return node('Search', [rect((0, 200), (1100, 56)), comp], [
        node('Field', [rect((-120, 0), (700, 52)), image('#ECEFF1'), field], [
            node('Text', [left((14, 0), (672, 52)), text('', 26, '#263238', 'MiddleLeft', richText=False)]),
            node('Placeholder', [left((14, 0), (672, 52)), text('frnd_search_hint', 24, '#90A4AE', 'MiddleLeft',
                                                                local=True)]),
        ]),
        node('ClearButton', [rect((262, 0), (52, 52)), image('#B0BEC5'), {'type': 'Button'}], [
            node('Label', [fill(), text('\u00d7', 30, '#263238', bold=True)]),
        ], active=False),
        node('SearchButton', [rect((420, 0), (220, 52)), image(GREY), {'type': 'Button'}], [
            node('Icon', [rect((-78, 0), (28, 28)), image('#BDBDBD', sprite=look.MAGNIFIER, preserveAspect=True,
                                                       raycastTarget=False)]),
            node('Label', [rect((18, 0), (150, 52)), text('frnd_search', 24, '#BDBDBD', local=True, bold=True)]),
        ]),
    ])


def invite_tab():
    items = {'type': 'Menu::Friends::FInvTabItems', 'mainRoot': 'List/Viewport/Content',
             'searchResultTitle': 'List/Viewport/Content/SearchTitle',
             'requestsTitle': 'List/Viewport/Content/RequestsTitle',
             'recommendedTitle': 'List/Viewport/Content/RecommendedTitle', 'scrollRect': 'List',
             'friendItemPrefab': 'menu/social/FriendItem'}
    lst = scroll_list('List', (0, 0), (1100, 440))
    lst['children'][0]['children'][0]['children'] = [
        block_title('SearchTitle', 'frnd_search_result'),
        block_title('RequestsTitle', 'frnd_requests'),
        block_title('RecommendedTitle', 'frnd_recommended'),
    ]
    return node('InviteTab', [fill(), {'type': 'Menu::Friends::FInviteTab', 'FISearch': 'Search',
                                       'FIItems': 'Items'}], [
        search_bar(),
        node('Items', [rect((0, -60), (1100, 440)), items], [lst]),
    ], active=False)


def friends_tab():
    items = {'type': 'Menu::Friends::FTabFriendItems', 'friendItemsRoot': 'List/Viewport/Content',
             'scrollRect': 'List', 'friendItemPrefab': 'menu/social/FriendItem'}
    panel = {'type': 'Menu::Friends::FTabRightPanel', 'titleTxt': 'Title', 'timerTxt': 'Timer',
             'activeBtnGO': 'GiftButton', 'disableBtnGO': 'GiftButtonOff'}
    right_panel = node('Right', [rect((450, -40), (280, 520)), image('#12516B'), panel], [
        label('Title', '', (0, 200), (260, 50), 28, '#FFD54F'),
        label('DayLabel', 'frnd_gift_day', (0, 80), (260, 40), 22, '#CFD8DC', local=True),
        label('Timer', '', (0, 40), (260, 44), 30, 'white'),
        button('GiftButton', (0, -120), (250, 80), GREEN, 'frnd_gift_send', font=22),
        node('GiftButtonOff', [rect((0, -120), (250, 80)), image(GREY)], [
            node('Label', [fill(), text('frnd_gift_wait', 24, '#BDBDBD', local=True)]),
        ], active=False),
    ])
    right_panel['children'][3]['active'] = False
    return node('FriendsTab', [fill(), {'type': 'Menu::Friends::FriendsTab', 'friendItems': 'Items',
                                        'rightPanel': 'Right', 'friendTabBtn': 'Tabs/FriendsTabButton'}], [
        node('Items', [rect((-150, -40), (900, 520)), items], [scroll_list('List', (0, 0), (900, 520))]),
        right_panel,
    ], active=False)


def friends_view():
    comp = {'type': 'Menu::Friends::FriendsView', 'canvases': ['.'], 'isWaterfall': False,
            'topLeftPanel': 'TopLeftPanel', 'ItemShowDelay': 0.08, 'tabs': 'Panel/Tabs',
            'inviteTab': 'Panel/InviteTab', 'friendsTab': 'Panel/FriendsTab'}
    tabs = node('Tabs', [rect((0, 270), (640, 60)),
                         {'type': 'Menu::Tabs', 'tabsButtuns': ['InviteTabButton', 'FriendsTabButton']}], [
        tab_button('InviteTabButton', 0, 'frnd_tab_invite', -160),
        tab_button('FriendsTabButton', 1, 'frnd_tab_frnds', 160),
    ])
    return node('Friends', view_root('Friends', comp), [
        node('Background', [fill(), image(FRIENDS_BG)]),
        label('Title', 'frnd_title', (0, 330), (600, 50), 36, '#FFD54F', local=True),
        node('Panel', [rect((0, -30), (1200, 600))], [tabs, invite_tab(), friends_tab()]),
        back_panel(),
    ], active=False)


def main():
    write(os.path.join(MENU, 'Friends.json'), friends_view())
    write(os.path.join(MENU, 'social', 'FriendItem.json'), friend_item())
    # The menu scene holds every view, inactive: the friends screen joins it once.
    scene_path = os.path.join(ASSETS, 'scenes', 'Menu.json')
    with open(scene_path) as f:
        scene = json.load(f)
    objects = scene['objects']
    if 'Friends' not in [o.get('name') for o in objects]:
        # Below the overlay, which stays the top-most object of the menu.
        at = next((i for i, o in enumerate(objects) if o.get('name') == 'Notifications'), len(objects))
        objects.insert(at, {'name': 'Friends', 'template': 'menu/Friends'})
    write(scene_path, scene)


if __name__ == '__main__':
    main()
